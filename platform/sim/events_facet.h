#pragma once
// The events facet's side door for other facets, and the pieces of the event path that its
// files share.
//
// Every event takes one path, in the window server's order: it is injected (physical input,
// from the control channel) or posted (by the program) → the taps at the HID level → the taps
// at the session level → the session's key and pointer state → the listeners, which play the
// applications that receive it (typed characters land in the focused field, a click raises
// and focuses, the lock chord locks the session) → the world's log. Events posted to one
// process skip the taps and the session's state.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/json.h"
#include "platform/event_taps.h"
#include "platform/events.h"
#include "platform/runloop.h"

namespace platform::sim {

enum class PostTarget { hidTap, process };
enum class EventOrigin { posted, injected };

struct PostedEvent {
  events::Event event;           // as delivered: posted ones carry the poster's id in field 41
  PostTarget target = PostTarget::hidTap;
  std::optional<pid_t> pid;      // the receiving process for PostTarget::process
  std::uint64_t sequence = 0;    // 1 for the first event that entered the path
  EventOrigin origin = EventOrigin::posted;
  bool secure = false;           // typed under secure event input: its characters are not recorded
};

// Called for every event that reaches the applications, with the world lock held (it is
// recursive, so a listener may take it again). A listener must not post events itself.
using PostedEventListener = std::function<void(const PostedEvent&)>;
std::uint64_t addPostedEventListener(PostedEventListener listener);
// The same, for a facet's load(), while the desktop is still being created.
class Desktop;
std::uint64_t addPostedEventListener(Desktop& desktop, PostedEventListener listener);
void removePostedEventListener(std::uint64_t id);

// The pointer position as the session last saw it.
events::EventLocation pointerLocation();
// The mouse buttons the session holds down: bit 0 left, bit 1 right, bit 2 other.
std::uint32_t pressedMouseButtons();

// The JSON form of an event on the path, as the log and `dump` show it.
base::Json postedEventJson(const PostedEvent& posted);

// ---- Shared by the facet and the path --------------------------------------------------

// One tap as the world keeps it. `enabled` and `removed` are read on the tap's queue too.
struct TapRecord {
  std::uint64_t id = 0;
  events::TapLocation location = events::TapLocation::session;
  events::TapPlacement placement = events::TapPlacement::headInsert;
  bool listenOnly = false;  // sees a copy of each event; the path does not wait for it
  events::EventMask mask = 0;
  Queue* queue = nullptr;
  events::TapCallbacks callbacks;
  std::atomic<bool> enabled{true};
  std::atomic<bool> removed{false};
};

// The facet's steps of the path; each takes the world lock. An event is admitted (numbered,
// stamped with the poster, logged as it came) with the taps that may see it, in order; then
// delivered or dropped.
struct Admission {
  std::uint64_t sequence = 0;
  std::vector<std::shared_ptr<TapRecord>> taps;
  std::chrono::milliseconds tapTimeout{0};
  bool secure = false;  // secure event input was on when the event entered: all its records hide its characters
};
Admission admitEvent(events::Event& event, EventOrigin origin, PostTarget target, std::optional<pid_t> pid);
void deliverEvent(const PostedEvent& posted);
void dropEvent(const PostedEvent& posted, const TapRecord& tap);

// The taps of the process. addTap gives none when the scenario refuses taps.
std::shared_ptr<TapRecord> addTap(events::TapLocation location, events::TapPlacement placement, events::TapOptions options,
                                  events::EventMask mask, Queue& queue, events::TapCallbacks callbacks);
void removeTap(const std::shared_ptr<TapRecord>& tap);
void enableTap(const std::shared_ptr<TapRecord>& tap, bool enabled);
// Disables an enabled tap and tells its callback why, on its queue.
void disableTap(const std::shared_ptr<TapRecord>& tap, events::TapDisabled why);

// Takes an event through the whole path; returns the delivered form, or none when a tap
// dropped it. Called without the world lock: the taps' callbacks run meanwhile.
std::optional<events::Event> sendThroughPath(events::Event event, EventOrigin origin, PostTarget target,
                                             std::optional<pid_t> pid);

// A physical event (or, with other source fields, another process's) as the control
// channel's `inject` describes it; the error names the field.
std::optional<events::Event> injectedEvent(const base::Json& request, std::string& error);

}  // namespace platform::sim
