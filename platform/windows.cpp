#include "platform/windows.h"

namespace platform {

namespace {
double originScreenHeight(const ScreenConfiguration& screens) {
  return screens.screens.empty() ? 0 : screens.screens.front().frame.maxY();
}
}  // namespace

// The flip is its own inverse: y' = H - (y + height).
Rect topLeftToScreenSpace(const Rect& r, const ScreenConfiguration& screens) {
  return Rect{r.x, originScreenHeight(screens) - r.y - r.height, r.width, r.height};
}

Rect screenSpaceToTopLeft(const Rect& r, const ScreenConfiguration& screens) {
  return topLeftToScreenSpace(r, screens);
}

}  // namespace platform
