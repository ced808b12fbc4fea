#pragma once
// Shapes: values that give a path for the rectangle they are laid out in. A shape's numbers
// (corner radii, trim fractions, a custom shape's parameters) are its animatable data: a view
// host moving a shape between two placements interpolates them.

#include <functional>
#include <string>
#include <vector>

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
  using Builder = std::function<Path(const Rect&, const std::vector<double>&)>;
  // A shape drawn from `data`, which animates.
  static Shape animatable(std::string name, std::vector<double> data, Builder build);
  // Rectangles the outline surely covers whole, for a rectangle and the shape's data: drawing
  // that stays within them needs no clip along the curve. None is always a right answer.
  using Interior = std::function<std::vector<Rect>(const Rect&, const std::vector<double>&)>;
  // The same shape, telling its interior.
  Shape withInterior(Interior interior) const;

  Path path(const Rect& r) const { return build_(r, data_); }
  // The path for other values of its data (as many as it has; otherwise its own).
  Path path(const Rect& r, const std::vector<double>& data) const {
    return build_(r, data.size() == data_.size() ? data : data_);
  }
  const std::vector<double>& data() const { return data_; }
  std::vector<Rect> interior(const Rect& r) const { return interior_ ? interior_(r, data_) : std::vector<Rect>{}; }
  // The part of the outline between fractions `from` and `to` of its length.
  Shape trimmed(double from, double to) const;
  const std::string& name() const { return name_; }
  // Whether `other` outlines every rectangle as this one does; known only of the built-in
  // shapes, whose outline follows from their name and data.
  bool sameOutline(const Shape& other) const {
    return builtIn_ && other.builtIn_ && name_ == other.name_ && data_ == other.data_;
  }

 private:
  Shape(std::string name, std::vector<double> data, Builder build, bool builtIn = false)
      : name_(std::move(name)), data_(std::move(data)), build_(std::move(build)), builtIn_(builtIn) {}
  static Shape builtIn(Shape shape) {
    shape.builtIn_ = true;
    return shape;
  }
  std::string name_;
  std::vector<double> data_;
  Builder build_;
  Interior interior_;
  bool builtIn_ = false;
};

}  // namespace ui
