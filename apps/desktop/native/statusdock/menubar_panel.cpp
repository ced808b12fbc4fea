#include "apps/desktop/native/statusdock/menubar_panel.h"

#include "ui/shape_view.h"

namespace statusdock {
namespace {

namespace app = platform::app;

// Joins every space, stays out of window cycling and Mission Control, and shows beside
// full-screen windows.
constexpr std::uint64_t kPanelCollectionBehavior =
    app::kCanJoinAllSpaces | app::kTransient | app::kIgnoresCycle | app::kFullScreenAuxiliary;

}  // namespace

std::unique_ptr<app::Window> MenubarPanel::create() {
  auto panel = app::Window::create(app::WindowOptions{
      .contentRect = {0, 0, kInitialWidth, kInitialHeight},
      .styleMask = app::kStyleNonactivatingPanel | app::kStyleFullSizeContentView,
      .panel = true,
      .canBecomeKey = true,
      .canBecomeMain = false,
  });
  if (!panel) return nullptr;
  panel->setLevel(app::kPopUpMenuLevel);
  panel->setCollectionBehavior(kPanelCollectionBehavior);
  panel->setOpaque(false);
  panel->setHasShadow(true);
  panel->setHidesOnDeactivate(false);
  panel->setMovable(false);
  return panel;
}

ui::View PanelBackground::around(ui::View content) {
  const ui::Shape outline = ui::Shape::roundedRectangle(kRadius);
  ui::FlexibleFrame filling;
  filling.maxWidth = ui::kInfinity;
  filling.maxHeight = ui::kInfinity;
  return content.frame(filling)
      .background(ui::fillRect(ui::Material::regular))
      .clipShape(outline);
}

}  // namespace statusdock
