#pragma once
// A view drawn by a function, for pictures made of many computed shapes. The function gets a
// context in the canvas's own coordinates (origin at its top-left corner).

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <cairo.h>

#include "platform/clock.h"

#include "ui/color.h"
#include "ui/font.h"
#include "ui/image.h"
#include "ui/paint.h"
#include "ui/path.h"
#include "ui/view.h"

namespace ui {

class ShapedTextCache;

// A context is a value, like the platform's graphics context it stands in for: a copy starts
// with the original's transform and opacity, and what is set on the copy leaves the original
// as it was.
class CanvasContext {
 public:
  // `texts`, when given, keeps the texts drawn for later drawings.
  CanvasContext(cairo_t* cr, Size size, Appearance appearance, ShapedTextCache* texts = nullptr);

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
  // Whether this context or a copy of it has set a blend mode other than `normal`: what it
  // draws then depends on what lies beneath.
  bool blends() const { return *blends_; }
  void clip(const Path& path);
  // One line of `text` in `font` and `color`, its box centred on `centre`, as a text view of it
  // placed there draws it. Texts are shaped once and kept while the host draws them.
  void drawText(const std::string& text, const Font& font, const Color& color, Point centre);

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
  ShapedTextCache* texts_ = nullptr;
  // Shared with the copies, which draw into the same drawing: the first context's.
  bool ownBlends_ = false;
  bool* blends_ = &ownBlends_;
};

View canvas(std::function<void(CanvasContext&)> draw);

// When a canvas drawn from the clock draws a new step: every `period` from `start`.
struct CanvasClock {
  platform::MonoTime start{};
  platform::Duration period{};
};

namespace detail {

// A canvas drawn from the clock, its frames' type put away (ui::canvas below makes one).
struct ClockDrawing {
  std::function<std::shared_ptr<const void>(platform::Duration elapsed)> frameAt;
  std::function<bool(const void*, const void*)> alike;
  std::function<void(CanvasContext&, const void*)> draw;
};
View clockCanvas(CanvasClock clock, ClockDrawing drawing, std::optional<double> reach);

}  // namespace detail

// A canvas drawn from the clock: `frameAt` works out the numbers of a step from the time since
// `clock.start` counted in whole steps of `clock.period`, and `draw` draws them. Nothing is built
// or laid out for a step: the host wakes at the start of the next step whose frame differs (==)
// from the one shown, and only the canvas is drawn again there, the rest of what the window shows
// kept as it was (ViewHost::damage). `reach` is how far the drawing may go past the canvas's
// frame, in points; without one the whole window is taken as changed at each step. A period of
// zero or less draws the frame of no time at all, once.
template <class Frame>
  requires std::equality_comparable<Frame> && std::copy_constructible<Frame>
View canvas(CanvasClock clock, std::function<Frame(platform::Duration elapsed)> frameAt,
            std::function<void(CanvasContext&, const Frame&)> draw, std::optional<double> reach = std::nullopt) {
  return detail::clockCanvas(
      clock,
      {.frameAt = [frameAt = std::move(frameAt)](platform::Duration elapsed) -> std::shared_ptr<const void> {
         return std::make_shared<const Frame>(frameAt(elapsed));
       },
       .alike = [](const void* a, const void* b) { return *static_cast<const Frame*>(a) == *static_cast<const Frame*>(b); },
       .draw = [draw = std::move(draw)](CanvasContext& c, const void* f) { draw(c, *static_cast<const Frame*>(f)); }},
      reach);
}

}  // namespace ui
