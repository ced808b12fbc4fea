#include "platform/screens.h"

#include <algorithm>

namespace platform {

Rect intersection(const Rect& a, const Rect& b) {
  const double left = std::max(a.minX(), b.minX());
  const double right = std::min(a.maxX(), b.maxX());
  const double bottom = std::max(a.minY(), b.minY());
  const double top = std::min(a.maxY(), b.maxY());
  if (!(right > left) || !(top > bottom)) return Rect{};
  return Rect{left, bottom, right - left, top - bottom};
}

}  // namespace platform
