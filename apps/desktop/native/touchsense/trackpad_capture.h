#pragma once
// One capture of two-finger trackpad touches over a view of a host window: it watches the
// application's events through a local monitor, reports each change of a two-finger touch as
// one JSON text, and swallows the window's trackpad scrolling, pinching and rotating while such
// a touch is followed. It ends by `finish` (safe more than once), when the window resigns key,
// or when its window, view, key status or the application's activity is gone. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/json_stream.h"
#include "platform/app_views.h"
#include "platform/event_monitors.h"
#include "platform/notifications.h"
#include "platform/window_objects.h"

namespace touchsense {

// Where the JSON texts go; destroyed when the capture finishes.
class PayloadSink {
 public:
  virtual ~PayloadSink() = default;
  virtual void send(std::string json) = 0;
};

// The texts, built with the project's JSON writer; `writer` is cleared and reused.
std::string cancelPayload();
std::optional<std::string> touchPayload(base::JsonStreamWriter& writer, std::string_view phase,
                                        const std::vector<std::pair<int, platform::events::Touch>>& touches);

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
  // One event seen by the monitor: returned to let it through, none to swallow it.
  std::optional<platform::app::InputEvent> event(const platform::app::InputEvent& e);

  std::uint32_t serial() const { return serial_; }
  bool tracking() const { return tracking_; }

 private:
  void emit(std::string json);
  void cancelTouch();
  bool pointerOverView(platform::app::WindowObject& window, platform::app::View& view) const;
  std::optional<platform::app::InputEvent> gesture(const platform::app::InputEvent& e, platform::app::WindowObject& window,
                                                   platform::app::View& view);

  std::weak_ptr<platform::app::WindowObject> window_;
  std::weak_ptr<platform::app::View> view_;
  std::uint32_t windowNumber_;
  std::unique_ptr<platform::app::EventMonitor> monitor_;
  std::unique_ptr<platform::app::NotificationObserver> resign_;
  std::map<std::uint64_t, int> identities_;
  std::unique_ptr<PayloadSink> sink_;
  base::JsonStreamWriter writer_;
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
