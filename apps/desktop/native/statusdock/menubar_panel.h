#pragma once
// The floating panel that drops down under the status button, and the rounded, translucent
// background its content stands on.

#include <memory>

#include "platform/app_window.h"
#include "ui/view.h"

namespace statusdock {

struct MenubarPanel {
  static constexpr double kInitialWidth = 368;
  static constexpr double kInitialHeight = 600;

  // A borderless, non-activating panel at the pop-up-menu level on every space, which can
  // become key but never main; none when the window server refuses it.
  static std::unique_ptr<platform::app::Window> create();
};

struct PanelBackground {
  // The corner radius of the panel at any size.
  static constexpr double kRadius = 20;

  // `content` on the panel's material, clipped to the rounded outline.
  static ui::View around(ui::View content);
};

}  // namespace statusdock
