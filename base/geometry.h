#pragma once
// Points, sizes and rectangles in points, shared by the platform (screens, windows,
// accessibility) and the view kit. Which way y grows is the user's convention, not the type's.

#include <algorithm>

namespace base {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  Size size() const { return {width, height}; }
  Point origin() const { return {x, y}; }
  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  // Half-open on the far edges, as a window system tests a point against a rectangle.
  bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
  Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
  Rect insetBy(double dx, double dy) const {
    return {x + dx, y + dy, std::max(0.0, width - 2 * dx), std::max(0.0, height - 2 * dy)};
  }
  bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles; an empty rectangle at the origin when they do not overlap.
inline Rect intersection(const Rect& a, const Rect& b) {
  const double left = std::max(a.minX(), b.minX());
  const double right = std::min(a.maxX(), b.maxX());
  const double low = std::max(a.minY(), b.minY());
  const double high = std::min(a.maxY(), b.maxY());
  if (!(right > left) || !(high > low)) return Rect{};
  return Rect{left, low, right - left, high - low};
}

}  // namespace base
