#include "platform/sim/scene.h"

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/events_facet.h"

namespace platform::sim {

std::string Scene::signature() const {
  std::string text;
  for (const auto& w : windows) {
    if (!w.info.onScreen) continue;
    const auto& b = w.info.bounds;
    text += std::to_string(w.info.number) + ':' + std::to_string(b.x) + ',' + std::to_string(b.y) + ',' +
            std::to_string(b.width) + ',' + std::to_string(b.height) + ':' + w.content + ';';
  }
  if (dark) text += "dark;";
  if (tooltip) {
    const auto& f = tooltip->frame;
    text += "tooltip:" + std::to_string(f.x) + ',' + std::to_string(f.y) + ',' + std::to_string(f.width) + ',' +
            std::to_string(f.height) + ':' + tooltip->text + ';';
  }
  if (pointer) {
    text += "pointer:" + std::to_string(pointer->x) + ',' + std::to_string(pointer->y) + ':' +
            std::to_string(reinterpret_cast<std::uintptr_t>(cursor.get()));
  }
  return text;
}

Scene readScene(bool withPointer) {
  auto& desktop = Desktop::instance();
  auto lock = desktop.lock();
  Scene scene;
  scene.windows = desktop.facet<WindowsFacet>().windows();
  // Windows that move on the clock are listed as they stand now.
  for (auto& w : scene.windows) w.info = w.shown();
  scene.dark = desktop.facet<AppShellFacet>().systemAppearance() == app::Appearance::dark;
  scene.tooltip = desktop.facet<TooltipFacet>().shown();
  const auto& cursorFacet = desktop.facet<CursorFacet>();
  if (withPointer && cursorFacet.visible()) {
    const auto location = pointerLocation();
    scene.pointer = Point{location.x, location.y};
    scene.cursor = cursorFacet.currentObject();
  }
  return scene;
}

}  // namespace platform::sim
