#pragma once
// Plain geometry in points: y grows downward, origin at the top left of the root view.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/geometry.h"

namespace ui {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Point = base::Point;
using Size = base::Size;
using Rect = base::Rect;

// `r` grown by `by` on every side.
inline Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
inline bool isFinite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;
  static EdgeInsets all(double v) { return {v, v, v, v}; }
  static EdgeInsets horizontal(double v) { return {0, v, 0, v}; }
  static EdgeInsets vertical(double v) { return {v, 0, v, 0}; }
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A point in the unit square of a view: (0,0) top leading, (1,1) bottom trailing.
struct UnitPoint {
  double x = 0.5;
  double y = 0.5;
  Point in(const Rect& r) const { return {r.x + x * r.width, r.y + y * r.height}; }
  static constexpr UnitPoint topLeading() { return {0, 0}; }
  static constexpr UnitPoint top() { return {0.5, 0}; }
  static constexpr UnitPoint topTrailing() { return {1, 0}; }
  static constexpr UnitPoint leading() { return {0, 0.5}; }
  static constexpr UnitPoint center() { return {0.5, 0.5}; }
  static constexpr UnitPoint trailing() { return {1, 0.5}; }
  static constexpr UnitPoint bottomLeading() { return {0, 1}; }
  static constexpr UnitPoint bottom() { return {0.5, 1}; }
  static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

enum class Axis { horizontal, vertical };

// The size a parent offers a child. An absent dimension asks for the child's ideal size;
// infinity asks for its largest; zero for its smallest.
struct Proposal {
  std::optional<double> width;
  std::optional<double> height;

  static Proposal unspecified() { return {}; }
  static Proposal infinite() { return {kInfinity, kInfinity}; }
  static Proposal zero() { return {0.0, 0.0}; }
  static Proposal of(Size s) { return {s.width, s.height}; }
  std::optional<double> along(Axis a) const { return a == Axis::horizontal ? width : height; }
  std::optional<double> across(Axis a) const { return a == Axis::horizontal ? height : width; }
  // The proposal with absent dimensions replaced.
  Size replacingUnspecified(Size fallback) const {
    return {width.value_or(fallback.width), height.value_or(fallback.height)};
  }
  friend bool operator==(const Proposal&, const Proposal&) = default;
};

inline double along(Size s, Axis a) { return a == Axis::horizontal ? s.width : s.height; }
inline double across(Size s, Axis a) { return a == Axis::horizontal ? s.height : s.width; }
inline Size makeSize(Axis a, double alongValue, double acrossValue) {
  return a == Axis::horizontal ? Size{alongValue, acrossValue} : Size{acrossValue, alongValue};
}
inline Proposal makeProposal(Axis a, std::optional<double> alongValue,
                             std::optional<double> acrossValue) {
  return a == Axis::horizontal ? Proposal{alongValue, acrossValue}
                               : Proposal{acrossValue, alongValue};
}

}  // namespace ui
