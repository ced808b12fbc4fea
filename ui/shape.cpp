#include "ui/shape.h"

#include <algorithm>

namespace ui {

namespace {

// A rounded rectangle covers all but its corners: a band across and a band down, each short of
// the edges by how far a corner reaches along them.
std::vector<Rect> roundedInterior(const Rect& r, double reach) {
  if (!(r.width > 0 && r.height > 0)) return {};
  return {{r.x + reach, r.y, r.width - 2 * reach, r.height}, {r.x, r.y + reach, r.width, r.height - 2 * reach}};
}

// Path::addRoundedRect's corner reach.
double cornerReach(const Rect& r, double radius, bool continuous) {
  const double half = std::min(r.width, r.height) / 2;
  radius = std::clamp(radius, 0.0, half);
  return continuous ? std::min(radius * 1.528665, half) : radius;
}

}  // namespace

Shape Shape::rectangle() {
  return builtIn(custom("rectangle", [](const Rect& r) { Path p; p.addRect(r); return p; }))
      .withInterior([](const Rect& r, const std::vector<double>&) { return std::vector<Rect>{r}; });
}

Shape Shape::circle() {
  return builtIn(custom("circle", [](const Rect& r) {
    const double d = std::min(r.width, r.height);
    Path p;
    p.addEllipse({r.midX() - d / 2, r.midY() - d / 2, d, d});
    return p;
  }));
}

Shape Shape::ellipse() {
  return builtIn(custom("ellipse", [](const Rect& r) { Path p; p.addEllipse(r); return p; }));
}

Shape Shape::capsule() {
  return builtIn(custom("capsule", [](const Rect& r) {
    Path p;
    p.addRoundedRect(r, std::min(r.width, r.height) / 2, false);
    return p;
  })).withInterior([](const Rect& r, const std::vector<double>&) {
    return roundedInterior(r, cornerReach(r, std::min(r.width, r.height) / 2, false));
  });
}

Shape Shape::roundedRectangle(double radius, CornerStyle style) {
  return Shape(style == CornerStyle::continuous ? "roundedRectangle(continuous)" : "roundedRectangle", {radius},
               [style](const Rect& r, const std::vector<double>& d) {
                 Path p;
                 p.addRoundedRect(r, std::max(0.0, d[0]), style == CornerStyle::continuous);
                 return p;
               },
               true)
      .withInterior([style](const Rect& r, const std::vector<double>& d) {
        return roundedInterior(r, cornerReach(r, std::max(0.0, d[0]), style == CornerStyle::continuous));
      });
}

Shape Shape::custom(std::string name, std::function<Path(const Rect&)> build) {
  return Shape(std::move(name), {}, [build = std::move(build)](const Rect& r, const std::vector<double>&) {
    return build(r);
  });
}

Shape Shape::animatable(std::string name, std::vector<double> data, Builder build) {
  return Shape(std::move(name), std::move(data), std::move(build));
}

Shape Shape::withInterior(Interior interior) const {
  Shape out = *this;
  out.interior_ = std::move(interior);
  return out;
}

Shape Shape::trimmed(double from, double to) const {
  // The fractions join the shape's data, after its own.
  std::vector<double> data = data_;
  const std::size_t own = data.size();
  data.insert(data.end(), {from, to});
  return Shape(name_ + "(trimmed)", std::move(data), [build = build_, own](const Rect& r, const std::vector<double>& d) {
    const std::vector<double> inner(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(own));
    return build(r, inner).trimmed(d[own], d[own + 1]);
  }, builtIn_);
}

}  // namespace ui
