#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_window.h"

#include <cstdio>
#include <string>

#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_view.h"
#include "platform/application.h"
#include "platform/screens.h"
#include "ui/window_hosting.h"

namespace notchbar {

namespace app = platform::app;

std::unique_ptr<AgentIslandMascotPreview> AgentIslandMascotPreview::present() {
  std::unique_ptr<AgentIslandMascotPreview> preview(new AgentIslandMascotPreview());
  preview->model_ = std::make_unique<AgentIslandMascotPreviewModel>();

  const platform::Rect content{0, 0, kAgentIslandMascotPreviewWidth, kAgentIslandMascotPreviewHeight};
  preview->window_ = app::Window::create(
      {.contentRect = content,
       .styleMask = app::kStyleTitled | app::kStyleClosable | app::kStyleMiniaturizable | app::kStyleResizable});
  if (!preview->window_) {
    std::fputs("notchbar: cannot open the mascot preview: the window server refused its window\n", stderr);
    return nullptr;
  }
  auto& window = *preview->window_;
  window.setTitle(kAgentIslandMascotPreviewTitle);

  ui::Environment environment;
  environment.appearance = app::effectiveAppearance() == app::Appearance::dark ? ui::Appearance::dark : ui::Appearance::light;
  environment.reduceMotion = app::reduceMotion();
  preview->host_ = std::make_shared<ui::ViewHost>(agentIslandMascotPreviewView(*preview->model_), content.size(), environment);
  auto hosting = std::make_shared<ui::WindowHosting>(preview->host_, environment);
  window.setContent(hosting);
  preview->displayOptions_ = app::observeNotifications(
      app::NotificationCenter::workspace, std::string(app::kAccessibilityDisplayOptionsChanged),
      [weak = std::weak_ptr<ui::WindowHosting>(hosting)](const app::Notification&) {
        if (auto shown = weak.lock()) shown->setReduceMotion(app::reduceMotion());
      });

  // Centred a little above the middle of the main screen's visible area, as windows are.
  const auto screens = platform::currentScreens();
  if (const auto* main = screens.main()) {
    const auto& visible = main->visibleFrame;
    const double x = visible.x + (visible.width - content.width) / 2;
    const double y = visible.y + (visible.height - content.height) * 2 / 3;
    window.setFrame({x, y, content.width, content.height});
  } else {
    window.setFrame(content);
  }
  // The root view's minimum is the window's: its edges stop there when the user resizes it.
  window.setContentMinSize({kAgentIslandMascotPreviewMinWidth, kAgentIslandMascotPreviewMinHeight});
  window.setLevel(app::kFloatingLevel);
  // Closing ends the program: its close button, or the standard close command.
  window.setDelegate({.willClose = [] { app::terminate(); }});

  app::setActivationPolicy(platform::ActivationPolicy::regular);
  window.makeKeyAndOrderFront();
  app::activate(true);
  return preview;
}

}  // namespace notchbar
