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

ui::Path twoBubblesPath(const ui::Rect& r) {
  auto at = [&r](double x, double y) { return ui::Point{r.x + x * r.width, r.y + y * r.height}; };
  ui::Path path;
  // The bubble behind: only its part outside the front one, from its top edge round to its tail.
  path.moveTo(at(0.42, 0.0));
  path.lineTo(at(0.86, 0.0));
  path.quadCurveTo(at(1.0, 0.16), at(1.0, 0.0));
  path.lineTo(at(1.0, 0.50));
  path.quadCurveTo(at(0.90, 0.64), at(1.0, 0.64));
  path.lineTo(at(0.98, 0.80));
  path.lineTo(at(0.80, 0.64));
  path.lineTo(at(0.70, 0.64));
  path.moveTo(at(0.42, 0.0));
  path.quadCurveTo(at(0.32, 0.14), at(0.32, 0.0));
  // The bubble in front.
  path.moveTo(at(0.12, 0.28));
  path.lineTo(at(0.58, 0.28));
  path.quadCurveTo(at(0.70, 0.42), at(0.70, 0.28));
  path.lineTo(at(0.70, 0.74));
  path.quadCurveTo(at(0.58, 0.88), at(0.70, 0.88));
  path.lineTo(at(0.24, 0.88));
  path.lineTo(at(0.04, 1.0));
  path.lineTo(at(0.08, 0.84));
  path.quadCurveTo(at(0.0, 0.74), at(0.0, 0.84));
  path.lineTo(at(0.0, 0.42));
  path.quadCurveTo(at(0.12, 0.28), at(0.0, 0.28));
  path.closeSubpath();
  return path;
}

}  // namespace statusdock::panel
