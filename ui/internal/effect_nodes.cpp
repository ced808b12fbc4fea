// Modifiers that change how a view is drawn or hit, not where it is.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>

#include "ui/internal/draw/blur.h"
#include "ui/internal/draw/curved_clip.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/internal/draw/fade.h"
#include "ui/internal/draw/over_only.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

class ClipNode final : public CopyableWrapper<ClipNode> {
 public:
  ClipNode(View child, Shape shape) : CopyableWrapper(std::move(child)), shape_(std::move(shape)) {}
  const char* kind() const override { return "clip"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ClipNode&>(other);
    return shape_.sameOutline(o.shape_);
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const Path outline = shape_.path(self.frame);
    const auto clipped = [&](DrawContext& at) {
      drawClippedToOutline(at, outline, shape_.interior(self.frame),
                           [&](DrawContext& in) { drawChildrenInClip(self, in); });
    };
    // Cairo paints through a mask of a curved clip: what shows the same from frame to frame is
    // painted from a layer kept for it.
    if (shape_.sameOutline(Shape::rectangle())) {
      graphics::CairoSave save(dc.cr);
      appendPath(dc.cr, outline);
      cairo_clip(dc.cr);
      drawChildrenInClip(self, dc);
    } else {
      const Rect bounds = outline.bounds();
      drawKept(self, dc, KeepRole::curvedClip, &bounds, clipped);
    }
  }
  bool excludesPoint(const RenderNode& self, Point p) const override {
    return !pathContains(shape_.path(self.frame), p);
  }
  std::optional<Rect> childrenClip(const RenderNode& self) const override { return shape_.path(self.frame).bounds(); }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["clipShape"] = shape_.name(); }

 private:
  Shape shape_;
};

class ContentShapeNode final : public CopyableWrapper<ContentShapeNode> {
 public:
  ContentShapeNode(View child, Shape shape) : CopyableWrapper(std::move(child)), shape_(std::move(shape)) {}
  const char* kind() const override { return "contentShape"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ContentShapeNode&>(other);
    return shape_.sameOutline(o.shape_);
  }
  const Shape* hitShape() const override { return &shape_; }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["hitShape"] = shape_.name(); }

 private:
  Shape shape_;
};

class HitTestingNode final : public CopyableWrapper<HitTestingNode> {
 public:
  HitTestingNode(View child, bool enabled) : CopyableWrapper(std::move(child)), enabled_(enabled) {}
  const char* kind() const override { return "allowsHitTesting"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const HitTestingNode&>(other);
    return enabled_ == o.enabled_;
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    self.hitTestable = self.hitTestable && enabled_;
    WrapperNode::place(self, scope);
  }

 private:
  bool enabled_;
};

class OpacityNode final : public CopyableWrapper<OpacityNode> {
 public:
  OpacityNode(View child, double opacity) : CopyableWrapper(std::move(child)), opacity_(std::clamp(opacity, 0.0, 1.0)) {}
  const char* kind() const override { return "opacity"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const OpacityNode&>(other);
    return opacity_ == o.opacity_;
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    self.anim.opacity = opacity_;
    self.opacity *= opacity_;
    WrapperNode::place(self, scope);
  }
  void draw(const RenderNode& self, DrawContext& dc) const override { drawChildrenFaded(self, dc, self.anim.opacity); }

 private:
  double opacity_;
};

class CompositingGroupNode final : public CopyableWrapper<CompositingGroupNode> {
 public:
  using CopyableWrapper::CopyableWrapper;
  const char* kind() const override { return "compositingGroup"; }
  bool sameAs(const Node&) const override { return true; }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    // Laid over the target whole, a group changes pixels only when something in it draws other
    // than over what is beneath: a view above that fades it makes a layer of its own.
    if (childrenDrawOnlyOver(self)) {
      drawChildren(self, dc);
      return;
    }
    if (dc.stats) ++dc.stats->groupsPushed;
    graphics::CairoSave save(dc.cr);
    clipTo(dc.cr, inkBounds(self));
    cairo_push_group(dc.cr);
    drawChildren(self, dc);
    cairo_pop_group_to_source(dc.cr);
    cairo_paint(dc.cr);
  }
};

class MaskNode final : public CopyableWrapper<MaskNode> {
 public:
  MaskNode(View child, View mask, Alignment alignment)
      : CopyableWrapper(std::move(child)), mask_(std::move(mask)), alignment_(std::move(alignment)) {}
  const char* kind() const override { return "mask"; }
  std::vector<View> children() const override { return {child(), mask_}; }
  // Two children, not the wrapper's one: both are resolved, and handed back together.
  std::optional<std::span<const View>> heldChildren() const override { return std::nullopt; }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<MaskNode>(std::move(children.at(0)), std::move(children.at(1)), alignment_);
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    WrapperNode::place(self, scope);
    const LayoutScope inner = scope.inStack(std::nullopt);
    const Proposal offer = Proposal::of(self.frame.size());
    const Size s = measure(mask_, offer, inner);
    const Point o = alignedOrigin(mask_, {offer, s}, self.frame, alignment_, inner);
    RenderNode holder;
    holder.env = self.env;
    holder.id = self.id;
    placeChild(holder, mask_, {o.x, o.y, s.width, s.height}, inner, 1, offer);
    self.data = std::move(holder.children.edit().front());
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const RenderNode& masking = std::any_cast<const RenderNode&>(self.data);
    // Only where both the content and the mask have ink can anything show, so the layers cover
    // that alone: a band sweeping across a text is a small part of either.
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (const auto& c : self.children) {
      const Rect r = inkBounds(c);
      x0 = std::min(x0, r.minX()), y0 = std::min(y0, r.minY());
      x1 = std::max(x1, r.maxX()), y1 = std::max(y1, r.maxY());
    }
    if (!(x1 > x0) || !(y1 > y0)) return;
    const Rect shown = base::intersection({x0, y0, x1 - x0, y1 - y0}, inkBounds(masking));
    if (shown.isEmpty()) return;
    graphics::CairoSave save(dc.cr);
    clipTo(dc.cr, shown);
    cairo_push_group(dc.cr);
    drawChildren(self, dc);
    cairo_push_group(dc.cr);
    drawNode(masking, dc);
    graphics::PatternPtr mask(cairo_pop_group(dc.cr));
    cairo_pop_group_to_source(dc.cr);
    cairo_mask(dc.cr, mask.get());
  }
  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    out["mask"] = dumpNode(std::any_cast<const RenderNode&>(self.data));
  }

 private:
  View mask_;
  Alignment alignment_;
};

const char* blendName(BlendMode m) {
  switch (m) {
    case BlendMode::normal: return "normal";
    case BlendMode::multiply: return "multiply";
    case BlendMode::screen: return "screen";
    case BlendMode::plusLighter: return "plusLighter";
    case BlendMode::destinationOut: return "destinationOut";
    case BlendMode::clear: return "clear";
  }
  return "normal";
}

class BlendNode final : public CopyableWrapper<BlendNode> {
 public:
  BlendNode(View child, BlendMode mode) : CopyableWrapper(std::move(child)), mode_(mode) {}
  const char* kind() const override { return "blendMode"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const BlendNode&>(other);
    return mode_ == o.mode_;
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    if (mode_ == BlendMode::normal) {
      drawChildren(self, dc);
      return;
    }
    graphics::CairoSave save(dc.cr);
    clipTo(dc.cr, inkBounds(self));
    cairo_push_group(dc.cr);
    drawChildren(self, dc);
    graphics::PatternPtr content(cairo_pop_group(dc.cr));
    switch (mode_) {
      case BlendMode::multiply: cairo_set_operator(dc.cr, CAIRO_OPERATOR_MULTIPLY); break;
      case BlendMode::screen: cairo_set_operator(dc.cr, CAIRO_OPERATOR_SCREEN); break;
      case BlendMode::plusLighter: cairo_set_operator(dc.cr, CAIRO_OPERATOR_ADD); break;
      case BlendMode::destinationOut: cairo_set_operator(dc.cr, CAIRO_OPERATOR_DEST_OUT); break;
      case BlendMode::clear:
        // Clears what lies beneath wherever the view has coverage.
        cairo_set_operator(dc.cr, CAIRO_OPERATOR_CLEAR);
        cairo_mask(dc.cr, content.get());
        return;
      case BlendMode::normal: break;
    }
    cairo_set_source(dc.cr, content.get());
    cairo_paint(dc.cr);
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["blendMode"] = blendName(mode_); }

 private:
  BlendMode mode_;
};

// Shadow and blur radii are standard deviations of twice their size, as in the framework the
// views are written for: a radius of 10 fades out over about 15 points.
double sigmaFor(double radius) { return radius / 2; }

// How finely a shadow blurred by `sigma` device pixels needs placing. Whatever the shape, its
// coverage changes by at most 1/(sigma·√(2π)) per pixel along each axis, so placed within half
// a step of where it belongs in both, no pixel changes by more than 1/255: the change cannot be
// seen, and a layer that moves reuses the mask scaled for the same place within a pixel. Narrow
// blurs, which would need finer steps than are worth keeping, are placed exactly (0).
double invisibleStep(double sigma) {
  const double steps = std::ceil(255 / (sigma * std::sqrt(2 * std::numbers::pi)));
  return steps <= 8 ? 1 / steps : 0;
}

class ShadowNode final : public CopyableWrapper<ShadowNode> {
 public:
  ShadowNode(View child, Color color, double radius, double x, double y)
      : CopyableWrapper(std::move(child)), color_(color), radius_(radius), x_(x), y_(y) {}
  const char* kind() const override { return "shadow"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ShadowNode&>(other);
    return color_ == o.color_ && radius_ == o.radius_ && x_ == o.x_ && y_ == o.y_;
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    // The shadow is the content's coverage, blurred, in the shadow colour, under the content.
    // Only its coverage is needed, so it is drawn smaller when the blur is wide enough to hide
    // that, and the content itself is drawn straight onto the target afterwards.
    // Laid over what is there, a clear shadow leaves every pixel as it was: its mask is not
    // worth drawing and blurring (an island whose shadow shows only while hovered).
    const Rgba shade = color_.resolve(self.env->appearance);
    if (!(shade.a > 0) && cairo_get_operator(dc.cr) == CAIRO_OPERATOR_OVER) {
      drawChildren(self, dc);
      return;
    }
    const double sigma = deviceLength(dc.cr, sigmaFor(radius_));
    std::optional<BlurredLayer> unkept;
    Point origin = self.frame.origin();
    cairo_user_to_device(dc.cr, &origin.x, &origin.y);
    if (BlurredLayer* mask = blurredLayer(self, dc, origin, sigma, unkept)) {
      double dx = x_, dy = y_;
      cairo_user_to_device_distance(dc.cr, &dx, &dy);
      graphics::CairoSave save(dc.cr);
      cairo_set_source_rgba(dc.cr, shade.r, shade.g, shade.b, shade.a);
      maskWithOffscreen(dc.cr, mask->layer, mask->coverage.get(), dx + origin.x - mask->origin.x,
                        dy + origin.y - mask->origin.y, &mask->painted, invisibleStep(sigma));
    }
    drawChildren(self, dc);
  }
  double inkOverflow(const RenderNode&) const override {
    return 3 * sigmaFor(radius_) + std::abs(x_) + std::abs(y_) + 1;
  }
  // The content's coverage, blurred: drawn and blurred again only when the layer changed since
  // the frame before, which a view host remembers. The content is drawn with its corner
  // (`origin`, in device pixels) moved back onto the pixel grid, so a layer that only moves
  // keeps its mask and the mask is painted where the layer now is, fractions of a pixel too.
  BlurredLayer* blurredLayer(const RenderNode& self, DrawContext& dc, Point origin, double sigma,
                             std::optional<BlurredLayer>& unkept) const {
    cairo_matrix_t device;
    cairo_get_matrix(dc.cr, &device);
    if (dc.memory) {
      if (BlurredLayer* hit = dc.memory->shadows.find(self, device, sigma)) return hit;
    }
    const Point onGrid{std::floor(origin.x), std::floor(origin.y)};
    const double margin = 3 * sigmaFor(radius_) + std::abs(x_) + std::abs(y_) + 1;
    std::optional<Offscreen> layer;
    {
      graphics::CairoSave save(dc.cr);
      cairo_matrix_t m;
      cairo_get_matrix(dc.cr, &m);
      m.x0 -= origin.x - onGrid.x;
      m.y0 -= origin.y - onGrid.y;
      cairo_set_matrix(dc.cr, &m);
      layer = drawOffscreen(dc, inkBounds(self), margin, [&](DrawContext& inner) { drawChildren(self, inner); },
                            downscaleForBlur(sigma));
    }
    if (!layer) return nullptr;
    const int w = cairo_image_surface_get_width(layer->surface.get());
    const int h = cairo_image_surface_get_height(layer->surface.get());
    graphics::SurfacePtr coverage(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    {
      graphics::CairoPtr cr(cairo_create(coverage.get()));
      cairo_set_source_surface(cr.get(), layer->surface.get(), 0, 0);
      cairo_paint(cr.get());
    }
    gaussianBlur(coverage.get(), sigma / layer->downscale);
    BlurredLayer blurred{std::move(*layer), std::move(coverage), onGrid, {}};
    if (dc.memory) return &dc.memory->shadows.store(self, device, sigma, std::move(blurred));
    return &unkept.emplace(std::move(blurred));
  }
  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    out["shadow"] = {{"color", toHex(color_.resolve(self.env->appearance))}, {"radius", radius_}, {"x", x_}, {"y", y_}};
  }

 private:
  Color color_;
  double radius_, x_, y_;
};

class BlurNode final : public CopyableWrapper<BlurNode> {
 public:
  BlurNode(View child, double radius) : CopyableWrapper(std::move(child)), radius_(radius) {}
  const char* kind() const override { return "blur"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const BlurNode&>(other);
    return radius_ == o.radius_;
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const double sigma = deviceLength(dc.cr, sigmaFor(radius_));
    auto layer = drawOffscreen(dc, self.frame, 3 * sigmaFor(radius_) + 1,
                               [&](DrawContext& inner) { drawChildren(self, inner); }, downscaleForBlur(sigma));
    if (!layer) return;
    gaussianBlur(layer->surface.get(), sigma / layer->downscale);
    paintOffscreen(dc.cr, *layer);
  }
  double inkOverflow(const RenderNode&) const override { return 3 * sigmaFor(radius_) + 1; }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["blur"] = radius_; }

 private:
  double radius_;
};

class TransformNode final : public CopyableWrapper<TransformNode> {
 public:
  TransformNode(View child, double sx, double sy, double degrees, UnitPoint anchor)
      : CopyableWrapper(std::move(child)), sx_(sx), sy_(sy), degrees_(degrees), anchor_(anchor) {}
  const char* kind() const override { return degrees_ != 0 ? "rotation" : "scale"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const TransformNode&>(other);
    return sx_ == o.sx_ && sy_ == o.sy_ && degrees_ == o.degrees_ && anchor_ == o.anchor_;
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    self.anim.scaleX = sx_;
    self.anim.scaleY = sy_;
    self.anim.rotation = degrees_;
    WrapperNode::place(self, scope);
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    graphics::CairoSave save(dc.cr);
    const Point a = anchor_.in(self.frame);
    cairo_translate(dc.cr, a.x, a.y);
    cairo_rotate(dc.cr, self.anim.rotation * std::numbers::pi / 180);
    if (self.anim.scaleX == 0 || self.anim.scaleY == 0) return;
    cairo_scale(dc.cr, self.anim.scaleX, self.anim.scaleY);
    cairo_translate(dc.cr, -a.x, -a.y);
    drawChildren(self, dc);
  }
  // Turned or grown about any anchor, the content stays within this reach of the frame.
  double inkOverflow(const RenderNode& self) const override {
    return std::max(1.0, std::max(std::abs(self.anim.scaleX), std::abs(self.anim.scaleY))) *
           (self.frame.width + self.frame.height);
  }
  // Maps a point of the parent's space into the content's.
  bool toLocal(const RenderNode& self, Point& p) const override {
    const Point a = anchor_.in(self.frame);
    const double rad = -self.anim.rotation * std::numbers::pi / 180;
    double x = p.x - a.x, y = p.y - a.y;
    const double rx = x * std::cos(rad) - y * std::sin(rad);
    const double ry = x * std::sin(rad) + y * std::cos(rad);
    if (self.anim.scaleX == 0 || self.anim.scaleY == 0) return false;
    p = {a.x + rx / self.anim.scaleX, a.y + ry / self.anim.scaleY};
    return true;
  }
  bool toParent(const RenderNode& self, Rect& r) const override {
    if (self.anim.scaleX == 0 || self.anim.scaleY == 0) return false;
    const Point a = anchor_.in(self.frame);
    const double rad = self.anim.rotation * std::numbers::pi / 180;
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (Point p : {Point{r.minX(), r.minY()}, Point{r.maxX(), r.minY()}, Point{r.minX(), r.maxY()},
                    Point{r.maxX(), r.maxY()}}) {
      const double x = (p.x - a.x) * self.anim.scaleX, y = (p.y - a.y) * self.anim.scaleY;
      const double px = a.x + x * std::cos(rad) - y * std::sin(rad), py = a.y + x * std::sin(rad) + y * std::cos(rad);
      x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
  }
  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    if (degrees_ != 0) out["rotation"] = self.anim.rotation;
    else out["scale"] = {self.anim.scaleX, self.anim.scaleY};
    out["anchor"] = {anchor_.x, anchor_.y};
  }

 private:
  double sx_, sy_, degrees_;
  UnitPoint anchor_;
};

// The environment a view hands its children, made from the one it was given: a view is measured
// and placed many times in a layout, and again in the next while it is kept, each time given the
// very same environment, so the copy is made once for it, not at every question. Sharing it also
// lets a placement compare environments by address. Kept whole behind an atomic pointer, as a
// tree may be laid out by two hosts; a copy of the view starts without it.
class DerivedEnvironment {
 public:
  DerivedEnvironment() = default;
  DerivedEnvironment(const DerivedEnvironment&) {}
  DerivedEnvironment& operator=(const DerivedEnvironment&) { return *this; }

  std::shared_ptr<const Environment> from(const std::shared_ptr<const Environment>& given,
                                          const std::function<void(Environment&)>& change) const {
    if (const std::shared_ptr<const Pair> kept = kept_.load(std::memory_order_acquire); kept && kept->given == given)
      return kept->made;
    auto made = std::make_shared<Environment>(*given);
    change(*made);
    // The given environment is held with it, so no other can take its address meanwhile.
    kept_.store(std::make_shared<const Pair>(Pair{given, made}), std::memory_order_release);
    return made;
  }

 private:
  struct Pair {
    std::shared_ptr<const Environment> given;
    std::shared_ptr<const Environment> made;
  };
  mutable std::atomic<std::shared_ptr<const Pair>> kept_;
};

class EnvironmentNode final : public CopyableWrapper<EnvironmentNode> {
 public:
  EnvironmentNode(View child, std::string name, std::function<void(Environment&)> change, std::any value = {},
                  AnyEquality equal = nullptr)
      : CopyableWrapper(std::move(child)), name_(std::move(name)), change_(std::move(change)), value_(std::move(value)),
        equal_(equal) {}
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const EnvironmentNode&>(other);
    return name_ == o.name_ && equal_ && equal_ == o.equal_ && equal_(value_, o.value_);
  }
  const char* kind() const override { return "environment"; }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    return WrapperNode::sizeThatFits(p, changed(scope));
  }
  bool ignoresProposedLength(Axis axis) const override { return child().node().ignoresProposedLength(axis); }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    const LayoutScope inner = changed(scope);
    self.env = inner.env;
    WrapperNode::place(self, inner);
  }
  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    return WrapperNode::explicitGuide(key, sized, changed(scope));
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["name"] = name_; }
  bool altersEnvironment() const override { return true; }
  void changeEnvironment(Environment& env) const override { change_(env); }

 private:
  LayoutScope changed(const LayoutScope& scope) const { return scope.withEnvironment(derived_.from(scope.env, change_)); }
  std::string name_;
  std::function<void(Environment&)> change_;
  std::any value_;  // what change_ sets, to compare with a rebuilt view's
  AnyEquality equal_;
  DerivedEnvironment derived_;
};

}  // namespace

View View::clipShape(Shape shape) const { return View(std::make_shared<ClipNode>(*this, std::move(shape))); }
View View::contentShape(Shape shape) const { return View(std::make_shared<ContentShapeNode>(*this, std::move(shape))); }
View View::allowsHitTesting(bool enabled) const { return View(std::make_shared<HitTestingNode>(*this, enabled)); }
View View::opacity(double value) const { return View(std::make_shared<OpacityNode>(*this, value)); }
View View::compositingGroup() const { return View(std::make_shared<CompositingGroupNode>(*this)); }
View View::mask(View mask, Alignment alignment) const {
  return View(std::make_shared<MaskNode>(*this, std::move(mask), std::move(alignment)));
}
View View::blendMode(BlendMode mode) const { return View(std::make_shared<BlendNode>(*this, mode)); }
View View::shadow(Color color, double radius, double x, double y) const {
  return View(std::make_shared<ShadowNode>(*this, color, radius, x, y));
}
View View::blur(double radius) const { return View(std::make_shared<BlurNode>(*this, radius)); }
View View::scaleEffect(double sx, double sy, UnitPoint anchor) const {
  return View(std::make_shared<TransformNode>(*this, sx, sy, 0, anchor));
}
View View::rotationEffect(double degrees, UnitPoint anchor) const {
  return View(std::make_shared<TransformNode>(*this, 1, 1, degrees, anchor));
}
View View::environment(std::string name, std::function<void(Environment&)> change) const {
  return View(std::make_shared<EnvironmentNode>(*this, std::move(name), std::move(change)));
}
View View::environmentValue(std::string name, std::function<void(Environment&)> change, std::any value,
                            AnyEquality equal) const {
  return View(std::make_shared<EnvironmentNode>(*this, std::move(name), std::move(change), std::move(value), equal));
}
View View::foregroundColor(Color color) const {
  return environmentValue("foregroundColor", [color](Environment& e) { e.foreground = color; }, color,
                          equalityOf<Color>());
}
View View::font(Font font) const {
  return environmentValue("font", [font](Environment& e) { e.font = font; }, font, equalityOf<Font>());
}
View View::appearance(Appearance appearance) const {
  return environmentValue("appearance", [appearance](Environment& e) { e.appearance = appearance; }, appearance,
                          equalityOf<Appearance>());
}

}  // namespace ui
