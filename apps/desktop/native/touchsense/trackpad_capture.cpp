#include "apps/desktop/native/touchsense/trackpad_capture.h"

#include <algorithm>
#include <utility>

#include "platform/application.h"

namespace touchsense {
namespace {

using platform::app::InputEvent;
using platform::events::EventType;
using platform::events::ScrollPhase;
using platform::events::Touch;
using platform::events::TouchPhase;

bool isActive(const Touch& t) {
  return t.indirect && (t.phase == TouchPhase::began || t.phase == TouchPhase::moved || t.phase == TouchPhase::stationary);
}

}  // namespace

TrackpadCapture::TrackpadCapture(const std::shared_ptr<platform::app::WindowObject>& window, platform::app::View& view,
                                 std::uint32_t serial, std::unique_ptr<PayloadSink> sink)
    : window_(window), view_(view.weak_from_this()), windowNumber_(window->windowNumber()), sink_(std::move(sink)),
      serial_(serial) {}

TrackpadCapture::~TrackpadCapture() { finish(); }

bool TrackpadCapture::begin() {
  if (auto view = view_.lock()) {
    previousRestingTouches_ = view->wantsRestingTouches();
    view->setWantsRestingTouches(true);
  }
  std::weak_ptr<TrackpadCapture> weak = weak_from_this();
  monitor_ = platform::app::addLocalMonitor(kWatchedEvents, [weak](const InputEvent& e) -> std::optional<InputEvent> {
    const auto self = weak.lock();
    if (self && !self->event(e)) return std::nullopt;
    return e;
  });
  if (!monitor_) {
    finish();
    return false;
  }
  resign_ = platform::app::observeNotifications(
      platform::app::NotificationCenter::application, std::string(platform::app::kWindowDidResignKey),
      [weak, number = windowNumber_](const platform::app::Notification& n) {
        const auto self = weak.lock();
        if (self && n.userInfo.value("window", std::uint32_t{0}) == number) self->finish();
      });
  return true;
}

void TrackpadCapture::finish() {
  if (monitor_) {
    if (auto view = view_.lock()) view->setWantsRestingTouches(previousRestingTouches_);
  }
  if (tracking_) emit(kCancelPayload);
  tracking_ = false;
  monitor_.reset();
  resign_.reset();
  sink_.reset();
}

void TrackpadCapture::emit(std::string_view json) {
  if (sink_) sink_->send(json);
}

void TrackpadCapture::cancelTouch() {
  if (tracking_) emit(kCancelPayload);
  tracking_ = false;
  suppressGestures_ = false;
}

bool TrackpadCapture::pointerOverView(platform::app::WindowObject& window, platform::app::View& view) const {
  auto* content = window.contentView();
  if (content == nullptr) return false;
  const auto* hit = content->hitTest(window.mouseLocationOutsideOfEventStream());
  return hit != nullptr && hit->isDescendantOf(view);
}

bool TrackpadCapture::event(const InputEvent& e) {
  const auto window = window_.lock();
  const auto view = view_.lock();
  if (!window || !view || !window->isKey() || !platform::app::isActive() || view->windowNumber() != windowNumber_) {
    finish();
    return true;
  }
  if (e.windowNumber != windowNumber_) return true;
  if (e.type == EventType::gesture) return gesture(e, *window, *view);

  const bool trackpadScroll =
      e.type == EventType::scrollWheel && (e.phase != ScrollPhase::none || e.momentumPhase != ScrollPhase::none);
  if (suppressGestures_ && (e.type == EventType::magnify || e.type == EventType::rotate || trackpadScroll)) {
    return false;
  }
  if (e.type == EventType::leftMouseDown || e.type == EventType::rightMouseDown) {
    cancelTouch();
    waitingForLift_ = true;
  }
  return true;
}

bool TrackpadCapture::gesture(const InputEvent& e, platform::app::WindowObject& window, platform::app::View& view) {
  if (e.touches.empty()) return true;
  // Only the first two active touches are ever listed: a third cancels the touch.
  std::array<const Touch*, 2> active{};
  std::size_t activeCount = 0;
  bool cancelled = false;
  for (const auto& t : e.touches) {
    if (isActive(t)) {
      if (activeCount < active.size()) active[activeCount] = &t;
      ++activeCount;
    }
    if (t.indirect && t.phase == TouchPhase::cancelled) cancelled = true;
  }
  if (waitingForLift_) {
    if (activeCount == 0) waitingForLift_ = false;
    return true;
  }
  if (cancelled || activeCount >= 3) {
    cancelTouch();
    waitingForLift_ = activeCount != 0;
    return true;
  }
  TouchChange change;
  if (!tracking_) {
    if (activeCount != 2) {
      suppressGestures_ = false;
      return true;
    }
    if (platform::app::pressedMouseButtons() != 0 || !pointerOverView(window, view)) return true;
    knownIdentities_ = 0;
    tracking_ = true;
    suppressGestures_ = true;
    change = TouchChange::begin;
  } else {
    change = activeCount == 0 ? TouchChange::end : TouchChange::change;
  }
  std::array<ListedTouch, 2> listed{};
  for (std::size_t i = 0; i < activeCount; ++i) {
    const Touch* t = active[i];
    const auto known = identities_.begin() + static_cast<std::ptrdiff_t>(knownIdentities_);
    auto found = std::find(identities_.begin(), known, t->identity);
    if (found == known) {
      if (knownIdentities_ >= identities_.size()) {
        // A different finger joined the touch: it is no longer the one that began.
        cancelTouch();
        waitingForLift_ = true;
        return true;
      }
      identities_[knownIdentities_++] = t->identity;
    }
    listed[i] = {static_cast<int>(found - identities_.begin()), t};
  }
  if (const auto json = payloads_.touches(change, std::span(listed).first(activeCount))) emit(*json);
  if (activeCount == 0) tracking_ = false;
  return true;
}

}  // namespace touchsense
