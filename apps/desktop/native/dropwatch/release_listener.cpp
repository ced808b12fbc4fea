#include "apps/desktop/native/dropwatch/release_listener.h"

namespace dropwatch {

namespace app = platform::app;

std::shared_ptr<ReleaseListener> ReleaseListener::create(ReleaseSink sink) {
  return std::shared_ptr<ReleaseListener>(new ReleaseListener(std::move(sink)));
}

void ReleaseListener::arm(std::int64_t token) {
  disarm();
  armedToken_ = token;
  std::weak_ptr<ReleaseListener> weak = weak_from_this();
  globalMonitor_ = app::addGlobalMonitor(app::kLeftMouseUpMask, [weak](const app::InputEvent&) {
    if (auto self = weak.lock()) self->released();
  });
  // The release goes on to this application's window as it came: the watcher only watches.
  localMonitor_ = app::addLocalMonitor(app::kLeftMouseUpMask, [weak](const app::InputEvent& event) {
    if (auto self = weak.lock()) self->released();
    return std::optional<app::InputEvent>(event);
  });
  if (!globalMonitor_ && !localMonitor_) {
    armedToken_.reset();
    sink_.unavailable(token);
  }
}

void ReleaseListener::disarm() {
  globalMonitor_.reset();
  localMonitor_.reset();
  armedToken_.reset();
}

void ReleaseListener::released() {
  // One arming reports once, whichever monitor sees the release first.
  if (!armedToken_) return;
  const std::int64_t token = *armedToken_;
  disarm();
  sink_.mouseUp(token);
}

}  // namespace dropwatch
