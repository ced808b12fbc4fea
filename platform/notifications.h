#pragma once
// The application's two notification centres: its own (the default centre: notifications the
// program posts to itself, and the screens' parameters changing) and the workspace's (the
// machine waking, the active space changing, an application becoming active).
//
// An observer sees the notifications of one name posted to one centre; its handler runs on
// the main queue, in the order the observers were added, until its handle is destroyed (on
// the main thread). A handle destroyed before its handler ran never sees the notification.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"

namespace platform::app {

enum class NotificationCenter {
  application,  // this application's default centre
  workspace,    // the shared workspace's centre
};

// What the system posts. On the application centre; a window's resigning key carries
// {"window": its window number}:
inline constexpr std::string_view kScreenParametersChanged = "screenParametersChanged";
inline constexpr std::string_view kWindowDidResignKey = "windowDidResignKey";
// On the workspace centre; an activation carries {"pid": the application's process id}. A
// change of the user's display settings (app::reduceMotion(), app::increaseContrast()) is told
// as kAccessibilityDisplayOptionsChanged, without user information.
inline constexpr std::string_view kDidWake = "didWake";
inline constexpr std::string_view kActiveSpaceChanged = "activeSpaceChanged";
inline constexpr std::string_view kDidActivateApplication = "didActivateApplication";
inline constexpr std::string_view kAccessibilityDisplayOptionsChanged = "accessibilityDisplayOptionsChanged";

struct Notification {
  std::string name{};
  base::Json userInfo = base::Json::object();
};

class NotificationObserver {
 public:
  virtual ~NotificationObserver() = default;
};

using NotificationHandler = std::function<void(const Notification& notification)>;

std::unique_ptr<NotificationObserver> observeNotifications(NotificationCenter center, std::string name,
                                                           NotificationHandler handler);
// Posts to the observers of its name on `center`. Callable from any thread; the handlers run
// later on the main queue.
void postNotification(NotificationCenter center, Notification notification);

}  // namespace platform::app
