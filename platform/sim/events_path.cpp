// The event path: each event is admitted by the events facet, handed to every tap that may
// see it (on the tap's own queue, outside the world lock, waiting for its answer), and then
// delivered to the session and the applications or dropped. Also the program's side of taps
// and of posting.

#include <condition_variable>
#include <mutex>

#include "platform/event_taps.h"
#include "platform/permissions.h"
#include "platform/sim/events_facet.h"

namespace platform::sim {
namespace {

// A tap's answer, filled in on the tap's queue while the path waits for it.
struct Answer {
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;
  std::optional<events::Event> event;
};

struct TapVerdict {
  bool answered = false;
  std::optional<events::Event> event;  // none: dropped
};

TapVerdict askTap(const std::shared_ptr<TapRecord>& tap, const events::Event& event,
                  std::chrono::milliseconds timeout) {
  auto answer = std::make_shared<Answer>();
  tap->queue->async([tap, answer, event] {
    // A tap disabled or removed while the event waited passes it on untouched.
    std::optional<events::Event> result =
        tap->enabled && !tap->removed && tap->callbacks.onEvent ? tap->callbacks.onEvent(event) : event;
    std::lock_guard guard(answer->mutex);
    answer->answered = true;
    answer->event = std::move(result);
    answer->done.notify_all();
  });
  std::unique_lock lock(answer->mutex);
  if (!answer->done.wait_for(lock, timeout, [&] { return answer->answered; })) return {};
  return {true, std::move(answer->event)};
}

// A listen-only tap gets its copy on its queue while the event goes on: its owner may be the
// very thread that posts, and its answer could change nothing anyway.
void tellTap(const std::shared_ptr<TapRecord>& tap, const events::Event& event) {
  tap->queue->async([tap, event] {
    if (tap->enabled && !tap->removed && tap->callbacks.onEvent) (void)tap->callbacks.onEvent(event);
  });
}

bool sees(const TapRecord& tap, const events::Event& event) {
  return !tap.removed && tap.enabled && (tap.mask & events::eventMaskBit(event.type())) != 0;
}

class SimEventTap final : public events::EventTap {
 public:
  explicit SimEventTap(std::shared_ptr<TapRecord> record) : record_(std::move(record)) {}
  ~SimEventTap() override { removeTap(record_); }
  SimEventTap(const SimEventTap&) = delete;
  SimEventTap& operator=(const SimEventTap&) = delete;

  void enable(bool enabled) override { enableTap(record_, enabled); }
  bool isEnabled() const override { return record_->enabled; }

 private:
  std::shared_ptr<TapRecord> record_;
};

}  // namespace

std::optional<events::Event> sendThroughPath(events::Event event, EventOrigin origin, PostTarget target,
                                             std::optional<pid_t> pid) {
  const Admission admission = admitEvent(event, origin, target, pid);
  PostedEvent posted{std::move(event), target, pid, admission.sequence, origin};
  posted.secure = admission.secure;
  for (const auto& tap : admission.taps) {
    // Each tap judges the event as the taps before it left it, type included.
    if (!sees(*tap, posted.event)) continue;
    if (tap->listenOnly) {
      tellTap(tap, posted.event);
      continue;
    }
    TapVerdict verdict = askTap(tap, posted.event, admission.tapTimeout);
    if (!verdict.answered) {
      // The window server stops waiting for a callback that does not answer: the event goes
      // on as it was and the tap is switched off, as it would be on a busy or stuck run loop.
      disableTap(tap, events::TapDisabled::byTimeout);
      continue;
    }
    if (!verdict.event) {
      dropEvent(posted, *tap);
      return std::nullopt;
    }
    posted.event = std::move(*verdict.event);
  }
  deliverEvent(posted);
  return std::move(posted.event);
}

}  // namespace platform::sim

namespace platform::events {

std::unique_ptr<EventTap> EventTap::create(TapLocation location, TapPlacement placement, TapOptions options,
                                           EventMask mask, Queue& runLoop, TapCallbacks callbacks) {
  constexpr EventMask keyboard =
      eventMaskBit(EventType::keyDown) | eventMaskBit(EventType::keyUp) | eventMaskBit(EventType::flagsChanged);
  if (options == TapOptions::listenOnly && (mask & keyboard) != 0 &&
      !permissions::isGranted(permissions::kInputMonitoring)) {
    return nullptr;
  }
  auto record = sim::addTap(location, placement, options, mask, runLoop, std::move(callbacks));
  if (!record) return nullptr;
  return std::make_unique<sim::SimEventTap>(std::move(record));
}

void postAtHidTap(const Event& event) {
  sim::sendThroughPath(event, sim::EventOrigin::posted, sim::PostTarget::hidTap, std::nullopt);
}

void postToPid(pid_t pid, const Event& event) {
  sim::sendThroughPath(event, sim::EventOrigin::posted, sim::PostTarget::process, pid);
}

}  // namespace platform::events
