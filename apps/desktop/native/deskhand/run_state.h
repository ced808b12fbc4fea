#pragma once
// The run-wide state that the entry builds once, on the main thread, after the early clipboard
// and display-mode tests and before any later mode starts: the input stream's state, the
// confinement target and the handoff's event source, in that order. What never changes lives
// beside the code that uses it as constants, not here.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "apps/desktop/native/deskhand/key_codes.h"
#include "apps/desktop/native/deskhand/window_confinement.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/runloop.h"

namespace deskhand {

struct PointerLocation {
  double x = 0;
  double y = 0;
  bool operator==(const PointerLocation&) const = default;
};

// What the input stream holds and posts with. Every field but the two sources and the two
// handlers is guarded by `lock`: the read loop, the watchdog and the terminate handler run on
// different threads. A source is none when the system refuses it; events are then made
// without one.
struct StreamState {
  std::optional<platform::events::EventSource> source =
      platform::events::EventSource::create(platform::events::SourceState::privateState);
  std::optional<platform::events::EventSource> keyMetadataSource =
      platform::events::EventSource::create(platform::events::SourceState::privateState);
  std::set<std::uint16_t> keys;
  std::set<std::int64_t> buttons;
  PointerLocation location;
  platform::WallTime lastSeen = platform::wallNow();
  platform::WallTime lastClickAt = platform::WallTime::min();
  PointerLocation lastClickLocation;
  std::int64_t lastClickButton = -1;
  std::int64_t clickCount = 0;
  std::mutex lock;
  KeyCodeTable keyCodes = makeKeyCodeTable();
  // Set when the stream starts; they live until the process ends.
  std::unique_ptr<platform::Timer> watchdog;
  std::vector<std::unique_ptr<platform::SignalWatch>> termination;
};

// Every event a handoff operation posts comes from this source, never from the stream's.
struct HandoffState {
  std::optional<platform::events::EventSource> source =
      platform::events::EventSource::create(platform::events::SourceState::privateState);
};

struct RunState {
  StreamState stream;
  // Set once by `--window` before the stream starts; none for an unconfined stream.
  std::optional<HandoffConfine> confine;
  HandoffState handoff;
};

}  // namespace deskhand
