#pragma once
// One capture of two-finger trackpad touches over a view of a host window: it watches the
// application's events through a local monitor, reports each change of a two-finger touch as
// one JSON text, and swallows the window's trackpad scrolling, pinching and rotating while such
// a touch is followed. It ends by `finish` (safe more than once), when the window resigns key,
// or when its window, view, key status or the application's activity is gone. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "apps/desktop/native/touchsense/payload_writer.h"
#include "platform/app_views.h"
#include "platform/event_monitors.h"
#include "platform/notifications.h"
#include "platform/window_objects.h"

namespace touchsense {

// Where the JSON texts go; destroyed when the capture finishes. The text is only lent: a sink
// that keeps it copies it.
class PayloadSink {
 public:
  virtual ~PayloadSink() = default;
  virtual void send(std::string_view json) = 0;
};

inline constexpr std::string_view kCancelPayload = R"({"phase":"cancel","touches":[]})";

class TrackpadCapture : public std::enable_shared_from_this<TrackpadCapture> {
 public:
  TrackpadCapture(const std::shared_ptr<platform::app::WindowObject>& window, platform::app::View& view,
                  std::uint32_t serial, std::unique_ptr<PayloadSink> sink);
  ~TrackpadCapture();
  TrackpadCapture(const TrackpadCapture&) = delete;
  TrackpadCapture& operator=(const TrackpadCapture&) = delete;

  // Asks the view for resting touches and starts watching; false when the system refuses the
  // monitor (the capture is then finished).
  bool begin();
  void finish();
  // One event seen by the monitor: whether it goes on to the application (false swallows it).
  // The event itself is never copied here: only the monitor hands it back.
  bool event(const platform::app::InputEvent& e);

  std::uint32_t serial() const { return serial_; }
  bool tracking() const { return tracking_; }

 private:
  void emit(std::string_view json);
  void cancelTouch();
  bool pointerOverView(platform::app::WindowObject& window, platform::app::View& view) const;
  bool gesture(const platform::app::InputEvent& e, platform::app::WindowObject& window, platform::app::View& view);

  std::weak_ptr<platform::app::WindowObject> window_;
  std::weak_ptr<platform::app::View> view_;
  std::uint32_t windowNumber_;
  std::unique_ptr<platform::app::EventMonitor> monitor_;
  std::unique_ptr<platform::app::NotificationObserver> resign_;
  // The identities of the touch's fingers; a finger's id is its index here.
  std::array<std::uint64_t, 2> identities_{};
  std::size_t knownIdentities_ = 0;
  std::unique_ptr<PayloadSink> sink_;
  PayloadWriter payloads_;
  bool tracking_ = false;
  bool suppressGestures_ = false;
  bool waitingForLift_ = false;
  bool previousRestingTouches_ = false;
  std::uint32_t serial_;
};

// The mask of the events the capture watches: mouse downs, rotations, scrolls, gestures, pinches.
inline constexpr platform::app::EventTypeMask kWatchedEvents =
    platform::app::kLeftMouseDownMask | platform::app::kRightMouseDownMask | platform::app::kRotateMask |
    platform::app::kScrollWheelMask | platform::app::kGestureMask | platform::app::kMagnifyMask;

}  // namespace touchsense
