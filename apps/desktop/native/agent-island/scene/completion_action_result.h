#pragma once
// The host's answer to a completion action, as the program tells its views: a notification on
// the application's own centre, so that every row waiting for an answer hears it wherever it
// is shown, and each picks out its own request.

#include <string>
#include <string_view>

#include "platform/notifications.h"

namespace notchbar {

inline constexpr std::string_view kIslandCompletionActionResult = "islandCompletionActionResult";

// Carries {"requestId": requestId, "success": success}; the observers hear it on the main queue.
inline void postCompletionActionResult(const std::string& requestId, bool success) {
  platform::app::postNotification(platform::app::NotificationCenter::application,
                                  {std::string(kIslandCompletionActionResult),
                                   base::Json{{"requestId", requestId}, {"success", success}}});
}

}  // namespace notchbar
