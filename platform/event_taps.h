#pragma once
// Event taps: a program's callback that sees the input events of the login session on their
// way to applications, and may pass, change or drop each one.
//
// Every event passes the taps at the HID level (where the hardware's events enter) and then
// those at the session level, in each level's order, before the session's key and pointer
// state and the receiving application see it. Callbacks run on the queue the tap was created
// with (its owner's run loop), one event at a time. A callback that takes too long gets its
// tap disabled by the system, which tells the tap so.
//
// A listen-only tap only watches: its callback gets a copy of each event while the event goes
// on at once, so its answer changes nothing and its owner may post events from its own run
// loop without stalling the path. Watching the keyboard this way needs the Input Monitoring
// permission (see platform/permissions.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/events.h"
#include "platform/runloop.h"

namespace platform::events {

enum class TapLocation : std::int32_t {
  hid = 0,      // where the hardware's events enter, before the session sees them
  session = 1,  // where the login session's events enter
};

enum class TapPlacement : std::int32_t {
  headInsert = 0,  // before the taps already at that location
  tailAppend = 1,  // after them
};

enum class TapOptions : std::int32_t {
  defaultTap = 0,  // an active filter: its callback decides what happens to each event
  listenOnly = 1,  // a watcher: its callback sees each event after it has gone on
};

// Which event types a tap sees: one bit per type number.
using EventMask = std::uint64_t;
constexpr EventMask eventMaskBit(EventType type) { return EventMask{1} << static_cast<std::uint32_t>(type); }

// Why the system disabled a tap; the values are the type numbers of the window server's
// notices.
enum class TapDisabled : std::uint32_t {
  byTimeout = 0xFFFFFFFE,    // a callback did not answer in time
  byUserInput = 0xFFFFFFFF,  // the user's input must not be watched now (secure input)
};

struct TapCallbacks {
  // One event of the mask: the event to pass on, as it came or changed, or none to drop it.
  // A listen-only tap's answer is not used.
  std::function<std::optional<Event>(Event event)> onEvent;
  // The system disabled the tap; it sees no event until it is enabled again.
  std::function<void(TapDisabled why)> onDisabled;
};

class EventTap {
 public:
  // A tap, enabled, whose callbacks run on `runLoop`, which must outlive it. None when the
  // system refuses to create one (no permission to watch input, for instance: a listen-only
  // tap whose mask holds keyboard events needs Input Monitoring).
  static std::unique_ptr<EventTap> create(TapLocation location, TapPlacement placement, TapOptions options,
                                          EventMask mask, Queue& runLoop, TapCallbacks callbacks);

  // Destroying the tap takes it out of the event path; a callback already running finishes.
  virtual ~EventTap() = default;
  virtual void enable(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
};

}  // namespace platform::events
