#include "ui/canvas.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "ui/internal/node.h"
#include "ui/text_layout.h"

namespace ui {
namespace {

// Steps a canvas drawn from the clock looks ahead for one drawn otherwise: a frame that stays
// alike longer wakes the host once in as many steps, to look further.
constexpr std::int64_t kStepsLookedAhead = 64;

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

// Drawn at each moment from the frame of the step the clock is in: no view is built or placed
// for a step. The host finds it among the views that start animations, wakes at the start of a
// step drawn otherwise than the one before, and takes its frame as what changed.
class ClockCanvasNode final : public Node {
 public:
  ClockCanvasNode(CanvasClock clock, detail::ClockDrawing drawing, std::optional<double> reach)
      : clock_(clock), drawing_(std::move(drawing)), reach_(reach) {}
  const char* kind() const override { return "canvas"; }
  Size sizeThatFits(const Proposal& p, const LayoutScope&) const override { return p.replacingUnspecified({10, 10}); }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const std::shared_ptr<const void> frame = frameOf(stepAt(platform::monotonicNow()));
    // A step drawn into a layer keeps its texts with the host's all the same.
    ShapedTextCache* texts = dc.memory ? &dc.memory->texts : nullptr;
    const auto drawStep = [&](DrawContext& at) {
      graphics::CairoSave save(at.cr);
      cairo_translate(at.cr, self.frame.x, self.frame.y);
      CanvasContext context(at.cr, self.frame.size(), self.env->appearance, texts);
      drawing_.draw(context, frame.get());
      return !context.blends();
    };
    if (!reach_ || !std::isfinite(*reach_) || !startsAnimations()) {
      drawStep(dc);
      return;
    }
    drawClockStep(self, dc, grown(self.frame, *reach_), drawStep);
  }
  bool containsOwnContent(const RenderNode& self, Point p) const override { return self.frame.contains(p); }
  std::optional<double> drawnOverflow(const RenderNode&) const override { return reach_; }
  bool drawsFromClock() const override { return true; }
  bool startsAnimations() const override { return clock_.period > platform::Duration::zero(); }

  std::optional<platform::MonoTime> nextRedrawAfter(platform::MonoTime now) const override {
    if (!startsAnimations()) return std::nullopt;
    const std::int64_t step = stepAt(now);
    const std::shared_ptr<const void> shown = frameOf(step);
    std::int64_t next = step + 1;
    while (next < step + kStepsLookedAhead && drawing_.alike(frameOf(next).get(), shown.get())) ++next;
    return clock_.start + next * clock_.period;
  }
  bool drawnAlikeAt(platform::MonoTime a, platform::MonoTime b) const override {
    const std::int64_t stepA = stepAt(a), stepB = stepAt(b);
    return stepA == stepB || drawing_.alike(frameOf(stepA).get(), frameOf(stepB).get());
  }

 private:
  std::int64_t stepAt(platform::MonoTime now) const {
    if (clock_.period <= platform::Duration::zero() || now <= clock_.start) return 0;
    return (now - clock_.start) / clock_.period;
  }
  // The frames of the last few steps asked for are kept: drawing a step, and looking at it from
  // the steps around it, work it out once. Main thread only, as drawing.
  std::shared_ptr<const void> frameOf(std::int64_t step) const {
    for (const auto& [kept, frame] : recent_)
      if (frame && kept == step) return frame;
    auto& slot = recent_[next_];
    next_ = (next_ + 1) % recent_.size();
    slot = {step, drawing_.frameAt(step * clock_.period)};
    return slot.second;
  }

  CanvasClock clock_;
  detail::ClockDrawing drawing_;
  std::optional<double> reach_;
  mutable std::array<std::pair<std::int64_t, std::shared_ptr<const void>>, 4> recent_{};
  mutable std::size_t next_ = 0;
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

CanvasContext::CanvasContext(cairo_t* cr, Size size, Appearance appearance, ShapedTextCache* texts)
    : cr_(cr), size_(size), appearance_(appearance), texts_(texts) {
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
  if (mode != BlendMode::normal) *blends_ = true;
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

void CanvasContext::drawText(const std::string& text, const Font& font, const Color& color, Point centre) {
  const std::vector<TextRun> runs{TextRun{text, std::nullopt, std::nullopt}};
  const TextStyle style;
  const Proposal natural = Proposal::unspecified();
  std::optional<TextMetrics> measured;
  const TextMetrics* metrics = nullptr;
  if (texts_) {
    const std::string key = settingKey(runs, style, font, natural);
    metrics = texts_->find(key);
    if (!metrics) metrics = &texts_->store(key, measureText(runs, style, font, natural));
  } else {
    metrics = &measured.emplace(measureText(runs, style, font, natural));
  }
  graphics::CairoSave save(cr_);
  cairo_set_matrix(cr_, &transform_);
  const Point origin{centre.x - metrics->size.width / 2, centre.y - metrics->size.height / 2};
  ui::drawText(cr_, runs, style, font, color.opacity(opacity_), appearance_, *metrics, origin);
}

View canvas(std::function<void(CanvasContext&)> draw) { return View(std::make_shared<CanvasNode>(std::move(draw))); }

View detail::clockCanvas(CanvasClock clock, ClockDrawing drawing, std::optional<double> reach) {
  return View(std::make_shared<ClockCanvasNode>(clock, std::move(drawing), reach));
}

}  // namespace ui
