#pragma once
// Outlines that several drawings add to a Cairo path alike: the simulated desktop's own pictures
// and the bare baselines the benches compare the kit with.

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace graphics {

// A rectangle with quarter-circle corners, added as a closed sub-path. The radius is held to
// half the shorter side, so a small box still gets a clean capsule.
inline void addRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  constexpr double pi = std::numbers::pi;
  const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// An ellipse as four cubics, the way the view kit builds one, so outlines filled here match it.
inline void addEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  const double k = 0.5522847498;
  cairo_move_to(cr, cx + rx, cy);
  cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
  cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
  cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
  cairo_close_path(cr);
}

}  // namespace graphics
