#pragma once
// Every mascot draws in a square of 16 × 16 units centred in its canvas, y growing downwards.

#include <algorithm>

#include "ui/geometry.h"

namespace notchbar {

struct MascotSquare {
  double ox = 0;
  double oy = 0;
  double u = 0;  // one unit, in points

  static MascotSquare in(ui::Size canvas) {
    const double u = std::min(canvas.width, canvas.height) / 16;
    return {(canvas.width - 16 * u) / 2, (canvas.height - 16 * u) / 2, u};
  }
  ui::Point at(double x, double y) const { return {ox + x * u, oy + y * u}; }
  ui::Rect rect(double x, double y, double width, double height) const {
    return {ox + x * u, oy + y * u, width * u, height * u};
  }
  // The rectangle of an ellipse of radii rx by ry about (cx, cy).
  ui::Rect around(double cx, double cy, double rx, double ry) const { return rect(cx - rx, cy - ry, 2 * rx, 2 * ry); }
};

}  // namespace notchbar
