#include "ui/shape_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "ui/internal/draw/blur.h"
#include "ui/internal/draw/curved_clip.h"
#include "ui/internal/draw/drawing_limits.h"
#include "ui/internal/draw/kept_pixels.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

// Cairo works out a filled outline's coverage across every pixel it bounds, which for the island's
// body is most of the frame. The pixels a shape's interior covers whole have coverage one: filled
// as whole-pixel rectangles they take pixman's plain fill, and the outline is rasterized only over
// the stretches its edge passes through.
constexpr double kFewestPixelsToSplit = 64 * 64;

// The part of `r` (device pixels) that the outline, under `m`, passes through: the pixels its
// segments (curves by their control points) reach inside `r`. Elsewhere `r` is wholly inside the
// shape or wholly outside. None when no segment reaches inside.
std::optional<PixelRect> outlineWithin(const Path& path, const cairo_matrix_t& m, const PixelRect& r) {
  constexpr double kFar = std::numeric_limits<double>::infinity();
  double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  const auto take = [&](std::initializer_list<Point> points) {
    double a = kFar, b = kFar, c = -kFar, d = -kFar;
    for (Point p : points) {
      cairo_matrix_transform_point(&m, &p.x, &p.y);
      a = std::min(a, p.x), b = std::min(b, p.y), c = std::max(c, p.x), d = std::max(d, p.y);
    }
    // Along the rectangle's border, or beside it, it covers none of its pixels in part.
    if (c <= r.x0 || a >= r.x1 || d <= r.y0 || b >= r.y1) return;
    x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, c), y1 = std::max(y1, d);
  };
  std::optional<Point> from, start;
  for (const Path::Element& e : path.elements()) {
    switch (e.kind) {
      case Path::Element::Kind::move:
        from = start = e.p1;
        break;
      case Path::Element::Kind::line:
        take({from.value_or(e.p1), e.p1});
        from = e.p1;
        break;
      case Path::Element::Kind::cubic:
        take({from.value_or(e.p1), e.p1, e.p2, e.p3});
        from = e.p3;
        break;
      case Path::Element::Kind::close:
        if (from && start) take({*from, *start});
        from = start;
        break;
    }
  }
  if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
  const auto clamp = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
  return PixelRect{clamp(std::floor(x0), r.x0, r.x1), clamp(std::floor(y0), r.y0, r.y1), clamp(std::ceil(x1), r.x0, r.x1),
                   clamp(std::ceil(y1), r.y0, r.y1)};
}

// Splits the pixels the interior leaves (`split.rest`) further, where the outline passes through
// only part of them: the side strips of a shape whose edges flare out at the top run the
// shape's height, but its outline crosses them only where it flares. The rest of such a strip is
// wholly inside or wholly outside, and rasterizing the outline over it would cost each of its rows.
void narrowToOutline(PixelSplit& split, const Path& path, const cairo_matrix_t& m) {
  std::vector<PixelRect> crossed;
  for (const PixelRect& r : split.rest) {
    // A few pixels cost less to rasterize than telling which of them the outline crosses.
    if (static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0) < kFewestPixelsToSplit) {
      crossed.push_back(r);
      continue;
    }
    const std::optional<PixelRect> core = outlineWithin(path, m, r);
    const PixelRect c = core.value_or(PixelRect{r.x0, r.y0, r.x0, r.y0});
    const PixelRect around[] = {{r.x0, r.y0, r.x1, c.y0}, {r.x0, c.y1, r.x1, r.y1}, {r.x0, c.y0, c.x0, c.y1},
                                {c.x1, c.y0, r.x1, c.y1}};
    for (const PixelRect& a : core ? std::span<const PixelRect>(around) : std::span<const PixelRect>(&r, 1)) {
      if (a.x1 <= a.x0 || a.y1 <= a.y0) continue;
      // No edge crosses its pixels: the centre of one tells them all.
      Point p{(a.x0 + 0.5 - m.x0) / m.xx, (a.y0 + 0.5 - m.y0) / m.yy};
      if (pathContains(path, p)) split.inside.push_back(a);
    }
    if (core && c.x1 > c.x0 && c.y1 > c.y0) crossed.push_back(c);
  }
  split.rest = std::move(crossed);
}

// Fills the path set on `cr` with its source, as cairo_fill would. Drawn again through a clip
// (where a window changed), only the pixels the clip lets through are split: a clip within the
// interior is one rectangle filled, and the rim elsewhere is not rasterized at all.
void fillByInterior(cairo_t* cr, const Path& path, const std::vector<Rect>& interior, DrawStats* stats) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const Rect bounds = path.bounds();
  // An operator that reaches past the shape (clearing what it does not cover) is left whole.
  std::optional<PixelSplit> split =
      std::abs(m.xx * m.yy) * bounds.width * bounds.height < kFewestPixelsToSplit || interior.empty() ||
              cairo_get_operator(cr) != CAIRO_OPERATOR_OVER
          ? std::nullopt
          : splitAtInterior(m, bounds, interior, pixelsSeenThroughClip(cr));
  if (!split) {
    cairo_fill(cr);
    return;
  }
  narrowToOutline(*split, path, m);
  cairo_new_path(cr);
  cairo_identity_matrix(cr);
  for (const PixelRect& r : split->inside) cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  cairo_fill(cr);
  for (const PixelRect& r : split->rest) {
    if (stats) stats->rimPixelsRasterized += static_cast<std::int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
    graphics::CairoSave save(cr);
    cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
    appendPath(cr, outlineNear(path, m, r));
    cairo_fill(cr);
  }
  cairo_set_matrix(cr, &m);
}

class ShapeNode final : public Node {
 public:
  enum class Mode { fill, stroke, strokeBorder };
  ShapeNode(Shape shape, Paint paint, Mode mode, FillStyle fill, StrokeStyle stroke)
      : shape_(std::move(shape)), paint_(std::move(paint)), mode_(mode), fill_(std::move(fill)),
        stroke_(std::move(stroke)) {}

  const char* kind() const override { return "shape"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ShapeNode&>(other);
    return shape_.sameOutline(o.shape_) && paint_ == o.paint_ && mode_ == o.mode_ && fill_ == o.fill_ && stroke_ == o.stroke_;
  }
  Size sizeThatFits(const Proposal& p, const LayoutScope&) const override { return p.replacingUnspecified({10, 10}); }

  void place(RenderNode& self, const LayoutScope&) const override {
    self.anim.shape = shape_.data();
    if (const Color* c = std::get_if<Color>(&paint_)) self.anim.colors = {c->resolve(self.env->appearance)};
  }

  // One colour, filled without an inner shadow or stroked: one paint.
  bool drawsInOnePaint(const RenderNode& self) const override {
    const Paint paint = shown(self);
    return (std::holds_alternative<Color>(paint) || std::holds_alternative<Material>(paint)) &&
           !(mode_ == Mode::fill && fill_.innerShadow);
  }

  void draw(const RenderNode& self, DrawContext& dc) const override {
    const Appearance appearance = self.env->appearance;
    Paint paint = shown(self);
    if (dc.alpha < 1) paint = faded(paint, appearance, dc.alpha);
    // Laid over what is there, a clear colour leaves every pixel as it was: a layer that only
    // takes input draws nothing.
    if (const Color* c = std::get_if<Color>(&paint); c && !(c->resolve(appearance).a > 0) &&
                                                    !(mode_ == Mode::fill && fill_.innerShadow) &&
                                                    cairo_get_operator(dc.cr) == CAIRO_OPERATOR_OVER)
      return;
    if (const Color* c = std::get_if<Color>(&paint);
        c && !(mode_ == Mode::fill && fill_.innerShadow) && drawnFromKept(self, dc, c->resolve(appearance)))
      return;
    const Path path = shape_.path(self.frame, self.anim.shape);
    graphics::CairoSave save(dc.cr);
    switch (mode_) {
      case Mode::fill:
        appendPath(dc.cr, path);
        cairo_set_fill_rule(dc.cr, fill_.rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setPaint(dc.cr, paint, self.frame, appearance);
        if (!fill_.innerShadow) {
          if (std::holds_alternative<Color>(paint) && fill_.rule == FillRule::nonZero && self.anim.shape == shape_.data()) {
            fillByInterior(dc.cr, path, shape_.interior(self.frame), dc.stats);
            break;
          }
          cairo_fill(dc.cr);
          break;
        }
        cairo_fill_preserve(dc.cr);
        drawInnerShadow(dc, path, *fill_.innerShadow, appearance);
        cairo_new_path(dc.cr);
        break;
      case Mode::stroke:
        appendPath(dc.cr, path);
        applyStrokeStyle(dc.cr, stroke_, 1);
        setPaint(dc.cr, paint, self.frame, appearance);
        cairo_stroke(dc.cr);
        break;
      case Mode::strokeBorder:
        if (const auto inner = borderOutline(self.frame, self.anim.shape)) {
          // Stroked along the outline inset by half its width: the same pixels without a clip,
          // which would make Cairo paint the stroke through a mask of the outline.
          appendPath(dc.cr, *inner);
          applyStrokeStyle(dc.cr, stroke_, 1);
        } else {
          // Half of a stroke twice as wide, the outer half clipped away.
          appendPath(dc.cr, path);
          cairo_clip_preserve(dc.cr);
          applyStrokeStyle(dc.cr, stroke_, 2);
        }
        setPaint(dc.cr, paint, self.frame, appearance);
        cairo_stroke(dc.cr);
        break;
    }
  }

  bool containsOwnContent(const RenderNode& self, Point p) const override {
    const Path path = shape_.path(self.frame, self.anim.shape);
    if (mode_ == Mode::fill) return pathContains(path, p, fill_.rule);
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    graphics::CairoPtr cr(cairo_create(surface.get()));
    appendPath(cr.get(), path);
    applyStrokeStyle(cr.get(), stroke_, 1);
    if (mode_ == Mode::strokeBorder) return pathContains(path, p) && cairo_in_stroke(cr.get(), p.x, p.y);
    return cairo_in_stroke(cr.get(), p.x, p.y);
  }

  double inkOverflow(const RenderNode& self) const override {
    // Shapes may reach outside their frame (custom paths), and strokes straddle the outline.
    const Rect b = shape_.path(self.frame, self.anim.shape).bounds();
    const double beyond = std::max({self.frame.minX() - b.minX(), self.frame.minY() - b.minY(),
                                    b.maxX() - self.frame.maxX(), b.maxY() - self.frame.maxY(), 0.0});
    const double stroke = mode_ == Mode::fill ? 0 : stroke_.lineWidth * std::max(1.0, stroke_.miterLimit) / 2;
    return beyond + stroke + 1;
  }

  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    out["shape"] = shape_.name();
    const Appearance a = self.env->appearance;
    if (mode_ == Mode::fill) {
      out["fill"] = describePaint(shown(self), a);
      if (fill_.rule == FillRule::evenOdd) out["fillRule"] = "evenOdd";
      if (fill_.innerShadow) out["innerShadow"] = toHex(fill_.innerShadow->color.resolve(a));
    } else {
      out["stroke"] = describePaint(shown(self), a);
      out["lineWidth"] = stroke_.lineWidth;
      if (mode_ == Mode::strokeBorder) out["inside"] = true;
      if (!stroke_.dash.empty()) out["dash"] = stroke_.dash;
    }
  }

 private:
  // The outline a border strokes at its own width, inset by half of it: for the shapes whose
  // inset outline is the same shape in the inset frame, stroked without dashes (which would
  // fall differently along a shorter outline) and with corners the inset outline keeps sharp.
  // None for the others.
  std::optional<Path> borderOutline(const Rect& f, const std::vector<double>& shown) const {
    static const Shape circle = Shape::circle(), capsule = Shape::capsule(), rectangle = Shape::rectangle();
    const double half = stroke_.lineWidth / 2;
    if (!stroke_.dash.empty() || !(half > 0) || f.width < 2 * half || f.height < 2 * half) return std::nullopt;
    const Rect inner{f.x + half, f.y + half, f.width - 2 * half, f.height - 2 * half};
    if (shape_.sameOutline(circle) || shape_.sameOutline(capsule)) return shape_.path(inner);
    if (shape_.sameOutline(rectangle) && stroke_.join == LineJoin::miter && stroke_.miterLimit >= std::sqrt(2.0))
      return shape_.path(inner);
    // A rounded rectangle's inset outline is rounded by what is left of its radius.
    const std::vector<double>& data = shown.size() == 1 ? shown : shape_.data();
    if (data.size() == 1 && shape_.sameOutline(Shape::roundedRectangle(shape_.data()[0])) && data[0] >= half)
      return shape_.path(inner, {data[0] - half});
    return std::nullopt;
  }

  // Paints the shape in `color` through the coverage kept for a shape that draws alike (the
  // same outline, size, stroke, scale and place within a device pixel), wherever it stands: a
  // small shape is many short spans, which Cairo composites one by one, where its coverage is one
  // paint. Alike shapes (a row of round buttons) share one. False where it is drawn as it is.
  bool drawnFromKept(const RenderNode& self, DrawContext& dc, const Rgba& color) const {
    // An opaque colour Cairo lays straight over the pixels its edge partly covers, which rounds
    // a level apart from painting it through the edge's coverage; a see-through one it paints
    // through that coverage, as its kept coverage is painted.
    if (!dc.memory || dc.alpha != 1 || !(color.a < 1)) return false;
    const std::optional<PixelPlace> place = pixelPlaceOf(dc.cr, self.frame.origin());
    if (!place || !(place->scaleX * self.frame.width * place->scaleY * self.frame.height <= kMostPixelsKept)) return false;
    // Drawn from its own corner, so that shapes alike wherever they stand share a key.
    const Rect at{0, 0, self.frame.width, self.frame.height};
    const Path path = shape_.path(at, self.anim.shape);
    const std::optional<Path> inner = mode_ == Mode::strokeBorder ? borderOutline(at, self.anim.shape) : std::nullopt;
    std::string key = "shape:";
    key += static_cast<char>(mode_);
    key += static_cast<char>(fill_.rule);
    if (mode_ != Mode::fill) {
      const double numbers[] = {stroke_.lineWidth, static_cast<double>(stroke_.cap), static_cast<double>(stroke_.join),
                                stroke_.miterLimit, stroke_.dashPhase};
      key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
      for (double d : stroke_.dash) key.append(reinterpret_cast<const char*>(&d), sizeof d);
      key += inner ? 'i' : 'c';
    }
    place->appendTo(key);
    for (const Path::Element& e : (inner ? *inner : path).elements()) {
      key += static_cast<char>(e.kind);
      const Point points[] = {e.p1, e.p2, e.p3};
      key.append(reinterpret_cast<const char*>(points), sizeof points);
    }
    return paintKept(dc, key, *place, color, [&](cairo_t* cr) {
      switch (mode_) {
        case Mode::fill:
          appendPath(cr, path);
          cairo_set_fill_rule(cr, fill_.rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
          cairo_fill(cr);
          break;
        case Mode::stroke:
          appendPath(cr, path);
          applyStrokeStyle(cr, stroke_, 1);
          cairo_stroke(cr);
          break;
        case Mode::strokeBorder:
          if (inner) {
            appendPath(cr, *inner);
            applyStrokeStyle(cr, stroke_, 1);
          } else {
            appendPath(cr, path);
            cairo_clip_preserve(cr);
            applyStrokeStyle(cr, stroke_, 2);
          }
          cairo_stroke(cr);
          break;
      }
    });
  }

  // A colour at `alpha` of its opacity; other paints are drawn in layers, never handed an alpha.
  static Paint faded(const Paint& paint, Appearance appearance, double alpha) {
    const Color* color = std::get_if<Color>(&paint);
    const Material* material = std::get_if<Material>(&paint);
    if (!color && !material) return paint;
    const Color solid = color ? *color : materialTint(*material);
    const Rgba c = solid.resolve(appearance);
    return Color(Rgba{c.r, c.g, c.b, c.a * alpha});
  }

  // A plain colour is drawn as placed (or on its way between two placements).
  Paint shown(const RenderNode& self) const {
    return self.anim.colors.empty() ? paint_ : Paint(Color(self.anim.colors.front()));
  }

  // The fill's complement, moved by the offset and blurred, seen through the shape.
  static void drawInnerShadow(DrawContext& dc, const Path& path, const InnerShadow& s, Appearance appearance) {
    const Rect b = path.bounds();
    const double margin = 1.5 * s.radius + std::abs(s.x) + std::abs(s.y) + 2;
    const double sigma = deviceLength(dc.cr, s.radius / 2);
    auto layer = drawOffscreen(dc, b, margin, [&](DrawContext& inner) {
      cairo_t* cr = inner.cr;
      cairo_rectangle(cr, b.x - 2 * margin, b.y - 2 * margin, b.width + 4 * margin, b.height + 4 * margin);
      appendPath(cr, path.translated(s.x, s.y), false);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      const Rgba c = s.color.resolve(appearance);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_fill(cr);
    }, downscaleForBlur(sigma));
    if (!layer) return;
    gaussianBlur(layer->surface.get(), sigma / layer->downscale);
    cairo_clip(dc.cr);  // the shape's path is still current
    paintOffscreen(dc.cr, *layer);
  }

  Shape shape_;
  Paint paint_;
  Mode mode_;
  FillStyle fill_;
  StrokeStyle stroke_;
};

}  // namespace

View fill(Shape shape, Paint paint, FillStyle style) {
  return View(std::make_shared<ShapeNode>(std::move(shape), std::move(paint), ShapeNode::Mode::fill, std::move(style),
                                          StrokeStyle{}));
}

View stroke(Shape shape, Paint paint, StrokeStyle style) {
  return View(std::make_shared<ShapeNode>(std::move(shape), std::move(paint), ShapeNode::Mode::stroke, FillStyle{},
                                          std::move(style)));
}

View strokeBorder(Shape shape, Paint paint, StrokeStyle style) {
  return View(std::make_shared<ShapeNode>(std::move(shape), std::move(paint), ShapeNode::Mode::strokeBorder,
                                          FillStyle{}, std::move(style)));
}

View fillRect(Paint paint) { return fill(Shape::rectangle(), std::move(paint)); }

}  // namespace ui
