#pragma once
// A view drawn by a function, for pictures made of many computed shapes. The function gets a
// context in the canvas's own coordinates (origin at its top-left corner).

#include <functional>

#include <cairo.h>

#include "ui/color.h"
#include "ui/image.h"
#include "ui/paint.h"
#include "ui/path.h"
#include "ui/view.h"

namespace ui {

// A context is a value, like the platform's graphics context it stands in for: a copy starts
// with the original's transform and opacity, and what is set on the copy leaves the original
// as it was.
class CanvasContext {
 public:
  CanvasContext(cairo_t* cr, Size size, Appearance appearance);

  Size size() const { return size_; }
  Appearance appearance() const { return appearance_; }
  // Gradients are laid out in `paintFrame`, the whole canvas when absent.
  void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::nonZero,
            std::optional<Rect> paintFrame = std::nullopt);
  void stroke(const Path& path, const Paint& paint, const StrokeStyle& style = {},
              std::optional<Rect> paintFrame = std::nullopt);
  // The image's current frame stretched over `rect`, at this context's opacity.
  void draw(const ImageData& image, const Rect& rect);
  // Applies to what is drawn after it; `clear` erases wherever later fills cover.
  void setBlendMode(BlendMode mode);
  void clip(const Path& path);

  // Applied to what this context draws from now on, in its current coordinates.
  void translateBy(double dx, double dy);
  void rotate(double radians);
  void scaleBy(double sx, double sy);
  // Multiplies the opacity of every later fill and stroke (each shape on its own, not as a layer).
  void multiplyOpacity(double factor) { opacity_ *= factor; }
  double opacity() const { return opacity_; }

 private:
  void paintCurrentPath(const Paint& paint, std::optional<Rect> paintFrame, bool strokeIt);
  cairo_t* cr_;
  Size size_;
  Appearance appearance_;
  cairo_matrix_t transform_{};
  double opacity_ = 1;
};

View canvas(std::function<void(CanvasContext&)> draw);

}  // namespace ui
