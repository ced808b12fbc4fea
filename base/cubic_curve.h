#pragma once
// A timing curve: a cubic Bézier from (0, 0) to (1, 1) through two control points, read as
// progress over time. Shared by the view kit's animations and the window system's.

namespace base {

struct CubicCurve {
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  // The curve's height where its x is `t` (0…1).
  double at(double t) const;
  bool operator==(const CubicCurve&) const = default;
};

}  // namespace base
