#include "ui/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point cubicAt(Point p0, Point c1, Point c2, Point p3, double t) {
  const double u = 1 - t;
  return {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
          u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
}

}  // namespace

void Path::moveTo(Point p) {
  elements_.push_back({Element::Kind::move, p, {}, {}});
  current_ = p;
  subpathStart_ = p;
}

void Path::lineTo(Point p) {
  if (!current_) {
    moveTo(p);
    return;
  }
  elements_.push_back({Element::Kind::line, p, {}, {}});
  current_ = p;
}

void Path::quadCurveTo(Point end, Point control) {
  const Point start = current_.value_or(control);
  if (!current_) moveTo(start);
  curveTo(end, lerp(start, control, 2.0 / 3.0), lerp(end, control, 2.0 / 3.0));
}

void Path::curveTo(Point end, Point control1, Point control2) {
  if (!current_) moveTo(control1);
  elements_.push_back({Element::Kind::cubic, control1, control2, end});
  current_ = end;
}

void Path::addArc(Point c, double radius, double startAngle, double endAngle, bool clockwise) {
  double sweep = endAngle - startAngle;
  const double full = 2 * std::numbers::pi;
  if (clockwise) {
    while (sweep < 0) sweep += full;
    sweep = std::min(sweep, full);
  } else {
    while (sweep > 0) sweep -= full;
    sweep = std::max(sweep, -full);
  }
  const Point start{c.x + radius * std::cos(startAngle), c.y + radius * std::sin(startAngle)};
  if (current_) lineTo(start); else moveTo(start);
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
  const double step = sweep / segments;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double a = startAngle;
  for (int i = 0; i < segments; ++i) {
    const double b = a + step;
    const Point p0{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    const Point p3{c.x + radius * std::cos(b), c.y + radius * std::sin(b)};
    const Point c1{p0.x - k * radius * std::sin(a), p0.y + k * radius * std::cos(a)};
    const Point c2{p3.x + k * radius * std::sin(b), p3.y - k * radius * std::cos(b)};
    curveTo(p3, c1, c2);
    a = b;
  }
}

void Path::addRect(const Rect& r) {
  moveTo({r.minX(), r.minY()});
  lineTo({r.maxX(), r.minY()});
  lineTo({r.maxX(), r.maxY()});
  lineTo({r.minX(), r.maxY()});
  closeSubpath();
}

void Path::addEllipse(const Rect& r) {
  const double k = 0.5522847498;
  const double rx = r.width / 2, ry = r.height / 2, cx = r.midX(), cy = r.midY();
  moveTo({r.maxX(), cy});
  curveTo({cx, r.maxY()}, {r.maxX(), cy + k * ry}, {cx + k * rx, r.maxY()});
  curveTo({r.minX(), cy}, {cx - k * rx, r.maxY()}, {r.minX(), cy + k * ry});
  curveTo({cx, r.minY()}, {r.minX(), cy - k * ry}, {cx - k * rx, r.minY()});
  curveTo({r.maxX(), cy}, {cx + k * rx, r.minY()}, {r.maxX(), cy - k * ry});
  closeSubpath();
}

void Path::addRoundedRect(const Rect& r, double radius, bool continuous) {
  const double half = std::min(r.width, r.height) / 2;
  radius = std::clamp(radius, 0.0, half);
  if (radius <= 0) {
    addRect(r);
    return;
  }
  // A continuous corner starts bending further from the corner than a circular one and eases
  // into the turn, so there is no jump in curvature where the edge meets the corner. Each corner
  // is one cubic whose ends lie `reach` from the corner; its handles are set so the curve's
  // midpoint sits where a circular corner of the same radius would put it.
  const double reach = continuous ? std::min(radius * 1.528665, half) : radius;
  const double towardCorner =
      continuous ? (4.0 - 8.0 * (1.0 - std::numbers::sqrt2 / 2) * radius / reach) / 3.0 : 0.5522847498;
  // Distance of each handle from the corner point.
  const double inset = (1.0 - towardCorner) * reach;
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  moveTo({x0 + reach, y0});
  lineTo({x1 - reach, y0});
  curveTo({x1, y0 + reach}, {x1 - inset, y0}, {x1, y0 + inset});
  lineTo({x1, y1 - reach});
  curveTo({x1 - reach, y1}, {x1, y1 - inset}, {x1 - inset, y1});
  lineTo({x0 + reach, y1});
  curveTo({x0, y1 - reach}, {x0 + inset, y1}, {x0, y1 - inset});
  lineTo({x0, y0 + reach});
  curveTo({x0 + reach, y0}, {x0, y0 + inset}, {x0 + inset, y0});
  closeSubpath();
}

void Path::addPath(const Path& other) {
  for (const auto& e : other.elements_) elements_.push_back(e);
  current_ = other.current_;
  subpathStart_ = other.subpathStart_;
}

void Path::closeSubpath() {
  if (!current_) return;
  elements_.push_back({Element::Kind::close, {}, {}, {}});
  current_ = subpathStart_;
}

Rect Path::bounds() const {
  if (elements_.empty()) return {};
  double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
  auto add = [&](Point p) {
    minX = std::min(minX, p.x); minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x); maxY = std::max(maxY, p.y);
  };
  for (const auto& e : elements_) {
    switch (e.kind) {
      case Element::Kind::move:
      case Element::Kind::line: add(e.p1); break;
      case Element::Kind::cubic: add(e.p1); add(e.p2); add(e.p3); break;
      case Element::Kind::close: break;
    }
  }
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

Path Path::flattened() const {
  Path out;
  Point current{}, start{};
  for (const auto& e : elements_) {
    switch (e.kind) {
      case Element::Kind::move: out.moveTo(e.p1); current = start = e.p1; break;
      case Element::Kind::line: out.lineTo(e.p1); current = e.p1; break;
      case Element::Kind::cubic: {
        const double hull = distance(current, e.p1) + distance(e.p1, e.p2) + distance(e.p2, e.p3);
        const int steps = std::clamp(static_cast<int>(std::ceil(hull / 0.5)), 4, 256);
        for (int i = 1; i <= steps; ++i) out.lineTo(cubicAt(current, e.p1, e.p2, e.p3, static_cast<double>(i) / steps));
        current = e.p3;
        break;
      }
      case Element::Kind::close:
        if (!(current == start)) out.lineTo(start);
        out.closeSubpath();
        current = start;
        break;
    }
  }
  return out;
}

double Path::length() const {
  double total = 0;
  Point current{};
  for (const auto& e : flattened().elements_) {
    if (e.kind == Element::Kind::line) total += distance(current, e.p1);
    if (e.kind != Element::Kind::close) current = e.p1;
  }
  return total;
}

Path Path::trimmed(double from, double to) const {
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  Path out;
  if (to <= from) return out;
  const Path flat = flattened();
  const double total = flat.length();
  if (total <= 0) return out;
  const double startLen = from * total, endLen = to * total;
  double walked = 0;
  Point current{};
  bool drawing = false;
  for (const auto& e : flat.elements_) {
    if (e.kind == Element::Kind::move) {
      current = e.p1;
      drawing = false;
      continue;
    }
    if (e.kind != Element::Kind::line) continue;  // closes were turned into lines
    const double segment = distance(current, e.p1);
    const double segStart = walked, segEnd = walked + segment;
    if (segment > 0 && segEnd > startLen && segStart < endLen) {
      const double t0 = std::max(0.0, (startLen - segStart) / segment);
      const double t1 = std::min(1.0, (endLen - segStart) / segment);
      const Point a = lerp(current, e.p1, t0);
      if (!drawing || t0 > 0) out.moveTo(a);
      out.lineTo(lerp(current, e.p1, t1));
      drawing = t1 >= 1.0;
    }
    walked = segEnd;
    current = e.p1;
  }
  return out;
}

Path Path::translated(double dx, double dy) const {
  Path out = *this;
  auto move = [&](Point& p) { p.x += dx; p.y += dy; };
  for (auto& e : out.elements_) { move(e.p1); move(e.p2); move(e.p3); }
  if (out.current_) move(*out.current_);
  if (out.subpathStart_) move(*out.subpathStart_);
  return out;
}

}  // namespace ui
