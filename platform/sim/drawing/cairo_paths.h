#pragma once
// Paths the simulated desktop's own drawings share (System Settings' look, generic icons).

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace platform::sim {

// A rectangle with quarter-circle corners, added to the current path as a closed sub-path. The
// radius is held to half the shorter side, so a small box still gets a clean capsule.
inline void addRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  constexpr double pi = std::numbers::pi;
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

}  // namespace platform::sim
