#pragma once
// The mascot preview window: an ordinary window showing the preview's root view over its own
// model. Closing it ends the program's main loop; minimising it does not. Main thread only.

#include <memory>

#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_model.h"
#include "platform/app_window.h"
#include "platform/notifications.h"
#include "ui/view_host.h"

namespace notchbar {

inline constexpr const char* kAgentIslandMascotPreviewTitle = "Agent Island — 角色动画预览";
inline constexpr double kAgentIslandMascotPreviewWidth = 1120;
inline constexpr double kAgentIslandMascotPreviewHeight = 780;

class AgentIslandMascotPreview {
 public:
  // Creates the model and the window and shows them in front, the application now a regular
  // one; none, with the cause on standard error, when the window server refuses the window.
  // What is returned keeps the preview alive: hold it until the main loop ends.
  static std::unique_ptr<AgentIslandMascotPreview> present();

  AgentIslandMascotPreviewModel& model() { return *model_; }
  platform::app::Window& window() { return *window_; }

 private:
  AgentIslandMascotPreview() = default;

  std::unique_ptr<AgentIslandMascotPreviewModel> model_;
  std::shared_ptr<ui::ViewHost> host_;
  std::unique_ptr<platform::app::Window> window_;
  // The person's Reduce Motion setting, followed as it changes while the window shows.
  std::unique_ptr<platform::app::NotificationObserver> displayOptions_;
};

}  // namespace notchbar
