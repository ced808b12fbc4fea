#include "apps/desktop/native/statusdock/panel/shapes.h"

#include <array>

namespace statusdock::panel {

ui::Path brandPromptPath(const ui::Rect& r) {
  static constexpr std::array<ui::Point, 7> kPoints = {{{0, 0},
                                                        {1, 0.4354},
                                                        {1, 0.5636},
                                                        {0, 1},
                                                        {0, 0.6551},
                                                        {0.352, 0.4995},
                                                        {0, 0.3442}}};
  ui::Path path;
  for (std::size_t i = 0; i < kPoints.size(); ++i) {
    const ui::Point p{r.x + kPoints[i].x * r.width, r.y + kPoints[i].y * r.height};
    if (i == 0) path.moveTo(p);
    else path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

ui::Path hatchPath(const ui::Rect& r) {
  ui::Path path;
  // Offsets from the rectangle's own leading edge: the kit hands shapes their rectangle in the
  // coordinates of the whole tree.
  for (double x = -r.height; x < r.width; x += 7) {
    path.moveTo({r.x + x, r.maxY()});
    path.lineTo({r.x + x + r.height, r.minY()});
  }
  return path;
}

}  // namespace statusdock::panel
