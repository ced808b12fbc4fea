#pragma once
// A view drawn by a function, for pictures made of many computed shapes. The function gets a
// context in the canvas's own coordinates (origin at its top-left corner).

#include <functional>

#include <cairo.h>

#include "ui/color.h"
#include "ui/paint.h"
#include "ui/path.h"
#include "ui/view.h"

namespace ui {

class CanvasContext {
 public:
  CanvasContext(cairo_t* cr, Size size, Appearance appearance) : cr_(cr), size_(size), appearance_(appearance) {}

  Size size() const { return size_; }
  Appearance appearance() const { return appearance_; }
  // Gradients are laid out in `paintFrame`, the whole canvas when absent.
  void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::nonZero,
            std::optional<Rect> paintFrame = std::nullopt);
  void stroke(const Path& path, const Paint& paint, const StrokeStyle& style = {},
              std::optional<Rect> paintFrame = std::nullopt);
  // Applies to what is drawn after it; `clear` erases wherever later fills cover.
  void setBlendMode(BlendMode mode);
  void clip(const Path& path);

 private:
  void paintCurrentPath(const Paint& paint, std::optional<Rect> paintFrame, bool strokeIt);
  cairo_t* cr_;
  Size size_;
  Appearance appearance_;
};

View canvas(std::function<void(CanvasContext&)> draw);

}  // namespace ui
