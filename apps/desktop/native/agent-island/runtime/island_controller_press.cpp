// The island controller's presses: which press on the island is pending, and what its release
// asks for.

#include "apps/desktop/native/agent-island/runtime/island_controller.h"

namespace notchbar {

namespace app = platform::app;

void AgentIslandController::installPressMonitors() {
  // The monitors are this controller's and end with it, so their handlers never outlive it.
  localClickMonitor_ = app::addLocalMonitor(
      app::kLeftMouseDownMask | app::kRightMouseDownMask, [this](const app::InputEvent& event) {
        if (event.type == platform::events::EventType::leftMouseDown) pressed(app::mouseLocation());
        return std::optional(event);
      });
  localMouseUpMonitor_ = app::addLocalMonitor(app::kLeftMouseUpMask, [this](const app::InputEvent& event) {
    released(app::mouseLocation());
    return std::optional(event);
  });
}

void AgentIslandController::pressed(platform::Point at) {
  if (pendingPress_ || !panel_) return;
  // Only the menu-bar zone makes a click; the resize bands and the expanded panel do not.
  if (hitTestInteraction(at) != PanelPointerHit::menuBar) return;
  pendingPress_ = IslandPress{at, panel_->window().frame().midX(), lastLayout_};
  deferredUpdate_.reset();
}

void AgentIslandController::released(platform::Point at) {
  const auto press = std::exchange(pendingPress_, std::nullopt);
  if (!press) return;
  clicks_.decide(pressRequest(*press, at, lastCompactIslandWidth_));
  if (auto deferred = std::exchange(deferredUpdate_, std::nullopt)) {
    apply(std::move(deferred->state), deferred->frame, deferred->screens);
  }
}

}  // namespace notchbar
