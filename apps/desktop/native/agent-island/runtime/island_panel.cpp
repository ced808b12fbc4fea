#include "apps/desktop/native/agent-island/runtime/island_panel.h"

#include <string>

#include "platform/application.h"
#include "ui/window_hosting.h"

namespace notchbar {

namespace {

namespace app = platform::app;

constexpr platform::Rect kInitialFrame{0, 0, 680, 54};
// Above the status items of the menu bar.
constexpr int kIslandLevel = app::kStatusLevel + 2;

}  // namespace

std::unique_ptr<AgentIslandPanel> AgentIslandPanel::create(ui::View root) {
  auto window = app::Window::create({.contentRect = kInitialFrame,
                                     .styleMask = app::kStyleNonactivatingPanel,
                                     .panel = true,
                                     .canBecomeKey = false,
                                     .canBecomeMain = false});
  if (!window) return nullptr;
  window->setOpaque(false);
  window->setHasShadow(false);
  window->setLevel(kIslandLevel);
  window->setCollectionBehavior(app::kCanJoinAllSpaces | app::kStationary | app::kIgnoresCycle |
                                app::kFullScreenAuxiliary);
  window->setHidesOnDeactivate(false);
  // The person's Reduce Motion setting, as the island's views honour it, and each change of it.
  ui::Environment environment;
  environment.reduceMotion = app::reduceMotion();
  auto host =
      std::make_shared<ui::ViewHost>(std::move(root), ui::Size{kInitialFrame.width, kInitialFrame.height}, environment);
  auto hosting = std::make_shared<ui::WindowHosting>(host, environment);
  window->setContent(hosting);
  auto displayOptions = app::observeNotifications(
      app::NotificationCenter::workspace, std::string(app::kAccessibilityDisplayOptionsChanged),
      [weak = std::weak_ptr<ui::WindowHosting>(hosting)](const app::Notification&) {
        if (auto content = weak.lock()) content->setReduceMotion(app::reduceMotion());
      });
  return std::unique_ptr<AgentIslandPanel>(
      new AgentIslandPanel(std::move(window), std::move(host), std::move(displayOptions)));
}

AgentIslandPanel::~AgentIslandPanel() {
  // Built at once and without animation, so no change still waiting (the owner's last scene)
  // builds the old views in a later turn, and nothing of them is kept to animate away.
  host_->buildNow([this] { host_->setRoot(ui::View(), ui::Transaction{std::nullopt, true}); });
}

}  // namespace notchbar
