// Declared user activity: each declaration is an assertion with a number of its own, logged as
// {"log":"user-activity-declared","assertion":n,"reason":"..."}.

#include <atomic>

#include "platform/sim/desktop.h"
#include "platform/user_activity.h"

namespace platform {

std::optional<PowerAssertionId> declareLocalUserActivity(std::string_view reason) {
  static std::atomic<PowerAssertionId> next{1};
  const PowerAssertionId id = next.fetch_add(1);
  sim::Desktop::instance().log("user-activity-declared", {{"assertion", id}, {"reason", std::string(reason)}});
  return id;
}

}  // namespace platform
