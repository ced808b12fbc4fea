#pragma once
// Shapes: values that give a path for the rectangle they are laid out in.

#include <functional>
#include <string>

#include "ui/path.h"

namespace ui {

enum class CornerStyle { circular, continuous };

class Shape {
 public:
  static Shape rectangle();
  static Shape circle();   // the largest circle centred in the rectangle
  static Shape ellipse();
  static Shape capsule();  // rounded by half the shorter side
  static Shape roundedRectangle(double radius, CornerStyle style = CornerStyle::circular);
  static Shape custom(std::string name, std::function<Path(const Rect&)> build);

  Path path(const Rect& r) const { return build_(r); }
  // The part of the outline between fractions `from` and `to` of its length.
  Shape trimmed(double from, double to) const;
  const std::string& name() const { return name_; }

 private:
  Shape(std::string name, std::function<Path(const Rect&)> build)
      : name_(std::move(name)), build_(std::move(build)) {}
  std::string name_;
  std::function<Path(const Rect&)> build_;
};

}  // namespace ui
