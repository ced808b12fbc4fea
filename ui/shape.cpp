#include "ui/shape.h"

#include <algorithm>

namespace ui {

Shape Shape::rectangle() {
  return Shape("rectangle", [](const Rect& r) { Path p; p.addRect(r); return p; });
}

Shape Shape::circle() {
  return Shape("circle", [](const Rect& r) {
    const double d = std::min(r.width, r.height);
    Path p;
    p.addEllipse({r.midX() - d / 2, r.midY() - d / 2, d, d});
    return p;
  });
}

Shape Shape::ellipse() {
  return Shape("ellipse", [](const Rect& r) { Path p; p.addEllipse(r); return p; });
}

Shape Shape::capsule() {
  return Shape("capsule", [](const Rect& r) {
    Path p;
    p.addRoundedRect(r, std::min(r.width, r.height) / 2, false);
    return p;
  });
}

Shape Shape::roundedRectangle(double radius, CornerStyle style) {
  return Shape(style == CornerStyle::continuous ? "roundedRectangle(continuous)" : "roundedRectangle",
               [radius, style](const Rect& r) {
                 Path p;
                 p.addRoundedRect(r, radius, style == CornerStyle::continuous);
                 return p;
               });
}

Shape Shape::custom(std::string name, std::function<Path(const Rect&)> build) {
  return Shape(std::move(name), std::move(build));
}

Shape Shape::trimmed(double from, double to) const {
  auto build = build_;
  return Shape(name_ + "(trimmed)", [build, from, to](const Rect& r) { return build(r).trimmed(from, to); });
}

}  // namespace ui
