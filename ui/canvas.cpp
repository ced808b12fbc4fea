#include "ui/canvas.h"

#include "ui/internal/node.h"

namespace ui {
namespace {

class CanvasNode final : public Node {
 public:
  explicit CanvasNode(std::function<void(CanvasContext&)> draw) : draw_(std::move(draw)) {}
  const char* kind() const override { return "canvas"; }
  Size sizeThatFits(const Proposal& p, const LayoutScope&) const override { return p.replacingUnspecified({10, 10}); }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    graphics::CairoSave save(dc.cr);
    cairo_translate(dc.cr, self.frame.x, self.frame.y);
    CanvasContext context(dc.cr, self.frame.size(), self.env->appearance);
    draw_(context);
  }
  bool containsOwnContent(const RenderNode& self, Point p) const override { return self.frame.contains(p); }
  // The drawing may reach anywhere.
  std::optional<double> drawnOverflow(const RenderNode&) const override { return std::nullopt; }

 private:
  std::function<void(CanvasContext&)> draw_;
};

std::vector<GradientStop> fadedStops(std::vector<GradientStop> stops, double factor) {
  for (auto& stop : stops) stop.color = stop.color.opacity(factor);
  return stops;
}

Paint faded(const Paint& paint, double factor) {
  if (factor == 1) return paint;
  if (const auto* color = std::get_if<Color>(&paint)) return color->opacity(factor);
  if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
    LinearGradient g = *linear;
    g.stops = fadedStops(std::move(g.stops), factor);
    return g;
  }
  if (const auto* radial = std::get_if<RadialGradient>(&paint)) {
    RadialGradient g = *radial;
    g.stops = fadedStops(std::move(g.stops), factor);
    return g;
  }
  return materialTint(std::get<Material>(paint)).opacity(factor);
}

}  // namespace

CanvasContext::CanvasContext(cairo_t* cr, Size size, Appearance appearance)
    : cr_(cr), size_(size), appearance_(appearance) {
  cairo_get_matrix(cr_, &transform_);
}

void CanvasContext::translateBy(double dx, double dy) { cairo_matrix_translate(&transform_, dx, dy); }
void CanvasContext::rotate(double radians) { cairo_matrix_rotate(&transform_, radians); }
void CanvasContext::scaleBy(double sx, double sy) { cairo_matrix_scale(&transform_, sx, sy); }

// The path and the stroke width are taken in this context's coordinates; the cairo state is
// left as it was, so copies with other transforms can draw in any order.
void CanvasContext::paintCurrentPath(const Paint& paint, std::optional<Rect> paintFrame, bool strokeIt) {
  setPaint(cr_, faded(paint, opacity_), paintFrame.value_or(Rect{0, 0, size_.width, size_.height}), appearance_);
  strokeIt ? cairo_stroke(cr_) : cairo_fill(cr_);
}

void CanvasContext::fill(const Path& path, const Paint& paint, FillRule rule, std::optional<Rect> paintFrame) {
  graphics::CairoSave save(cr_);
  cairo_set_matrix(cr_, &transform_);
  appendPath(cr_, path);
  cairo_set_fill_rule(cr_, rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  paintCurrentPath(paint, paintFrame, false);
}

void CanvasContext::stroke(const Path& path, const Paint& paint, const StrokeStyle& style,
                           std::optional<Rect> paintFrame) {
  graphics::CairoSave save(cr_);
  cairo_set_matrix(cr_, &transform_);
  appendPath(cr_, path);
  applyStrokeStyle(cr_, style);
  paintCurrentPath(paint, paintFrame, true);
}

void CanvasContext::draw(const ImageData& image, const Rect& rect) {
  graphics::CairoSave save(cr_);
  cairo_set_matrix(cr_, &transform_);
  if (opacity_ >= 1) {
    image.draw(cr_, rect);
    return;
  }
  cairo_push_group(cr_);
  image.draw(cr_, rect);
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, opacity_);
}

void CanvasContext::setBlendMode(BlendMode mode) {
  switch (mode) {
    case BlendMode::normal: cairo_set_operator(cr_, CAIRO_OPERATOR_OVER); break;
    case BlendMode::multiply: cairo_set_operator(cr_, CAIRO_OPERATOR_MULTIPLY); break;
    case BlendMode::screen: cairo_set_operator(cr_, CAIRO_OPERATOR_SCREEN); break;
    case BlendMode::plusLighter: cairo_set_operator(cr_, CAIRO_OPERATOR_ADD); break;
    case BlendMode::destinationOut: cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_OUT); break;
    case BlendMode::clear: cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR); break;
  }
}

// The clip outlives this call (cairo keeps it), for every copy of the context.
void CanvasContext::clip(const Path& path) {
  cairo_matrix_t saved;
  cairo_get_matrix(cr_, &saved);
  cairo_set_matrix(cr_, &transform_);
  appendPath(cr_, path);
  cairo_set_matrix(cr_, &saved);
  cairo_clip(cr_);
}

View canvas(std::function<void(CanvasContext&)> draw) { return View(std::make_shared<CanvasNode>(std::move(draw))); }

}  // namespace ui
