#pragma once
// Vector paths as plain data: moves, lines, cubic curves and closes. Quadratic curves and arcs
// are turned into cubics when added, so a path can be measured, trimmed and compared without a
// drawing context.

#include <vector>

#include "ui/geometry.h"

namespace ui {

enum class FillRule { nonZero, evenOdd };
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
  double lineWidth = 1;
  LineCap cap = LineCap::butt;
  LineJoin join = LineJoin::miter;
  double miterLimit = 10;
  std::vector<double> dash;
  double dashPhase = 0;
  friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

class Path {
 public:
  struct Element {
    enum class Kind { move, line, cubic, close };
    Kind kind;
    Point p1{};  // end point (move, line) or first control point (cubic)
    Point p2{};
    Point p3{};  // end point of a cubic
  };

  void moveTo(Point p);
  void lineTo(Point p);
  void quadCurveTo(Point end, Point control);
  void curveTo(Point end, Point control1, Point control2);
  // Angles in radians, measured clockwise on screen from the positive x axis (y grows down).
  // `clockwise` follows the screen, so 0 → π/2 clockwise runs from the right to the bottom.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void addRect(const Rect& r);
  void addEllipse(const Rect& r);
  void addRoundedRect(const Rect& r, double radius, bool continuous);
  void addPath(const Path& other);
  void closeSubpath();

  bool empty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  std::optional<Point> currentPoint() const { return current_; }
  Rect bounds() const;  // of all points, control points included

  // The portion between fractions `from` and `to` of the path's total length (0 ≤ from ≤ to ≤ 1).
  // Curves are flattened finely, so the result is made of lines.
  Path trimmed(double from, double to) const;
  double length() const;
  // Lines approximating the path (curves split into short chords); closes become lines.
  Path flattened() const;

  Path translated(double dx, double dy) const;

 private:
  std::vector<Element> elements_;
  std::optional<Point> current_;
  std::optional<Point> subpathStart_;
};

}  // namespace ui
