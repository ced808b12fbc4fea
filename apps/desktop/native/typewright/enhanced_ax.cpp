#include "apps/desktop/native/typewright/enhanced_ax.h"

namespace typewright {
namespace {

namespace ax = platform::ax;

constexpr float kSwitchTimeout = 0.3f;
constexpr std::string_view kEnhancedUserInterface = "AXEnhancedUserInterface";

// A number object's truth, as the attribute reports it.
bool isTrue(const ax::Value& value) {
  if (const auto* flag = value.as<bool>()) return *flag;
  if (const auto* number = value.as<double>()) return *number != 0;
  return false;
}

}  // namespace

std::optional<EnhancedAxLifecycle> tryEnableEnhancedAxOnFocusedWindow(const platform::RunningApplication& app,
                                                                       TerminationCleanup& cleanup) {
  ax::Element application = ax::application(app.pid);
  ax::setMessagingTimeout(application, kSwitchTimeout);
  ax::Value focused;
  if (ax::copyAttributeValue(application, "AXFocusedWindow", focused) != ax::Error::success) return std::nullopt;
  const auto* found = focused.as<ax::Element>();
  if (found == nullptr) return std::nullopt;
  ax::Element window = *found;
  ax::setMessagingTimeout(window, kSwitchTimeout);

  ax::Value current;
  if (ax::copyAttributeValue(window, kEnhancedUserInterface, current) == ax::Error::success && isTrue(current)) {
    return EnhancedAxLifecycle{window, false};
  }
  if (ax::setAttributeValue(window, kEnhancedUserInterface, ax::Value(true)) != ax::Error::success) return std::nullopt;
  EnhancedAxLifecycle lifecycle{window, true};
  cleanup.setPendingEnhancedAxLifecycle(lifecycle.window);
  return lifecycle;
}

void revertEnhancedAxIfNeeded(const std::optional<EnhancedAxLifecycle>& lifecycle) {
  if (!lifecycle || !lifecycle->setByUs) return;
  (void)ax::setAttributeValue(lifecycle->window, kEnhancedUserInterface, ax::Value(false));
}

}  // namespace typewright
