#include "ui/layer_animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/internal/draw/fade.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"

namespace ui {

LayerPose LayerAnimation::poseAfter(double elapsed) const {
  if (keyframes.empty()) return {};
  if (!(duration > 0) || !(elapsed > 0)) return keyframes.front().pose;
  if (!repeats && elapsed >= duration) return keyframes.back().pose;
  const double phase = std::fmod(elapsed, duration) / duration;
  for (std::size_t i = 0; i + 1 < keyframes.size(); ++i) {
    const LayerKeyframe& a = keyframes[i];
    const LayerKeyframe& b = keyframes[i + 1];
    if (phase > b.time) continue;
    const double span = b.time - a.time;
    const double local = span > 0 ? (phase - a.time) / span : 1;
    const double t = (i < curves.size() ? curves[i] : kLinearTiming).at(std::clamp(local, 0.0, 1.0));
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.pose.dx, b.pose.dx), mix(a.pose.dy, b.pose.dy), mix(a.pose.scale, b.pose.scale),
            mix(a.pose.opacity, b.pose.opacity)};
  }
  return keyframes.back().pose;
}

bool LayerAnimation::reachOf(Point centre, Rect& r) const {
  if (keyframes.empty()) return true;
  // Each coordinate of a pose is a keyframe's mixed with the next's by the segment's curve, whose
  // height stays within the hull of its control points; before the first keyframe and after the
  // last, the pose is that keyframe's, a mix by 0 or 1.
  LayerPose lo = keyframes.front().pose, hi = lo;
  const auto cover = [&](const LayerPose& p) {
    lo = {std::min(lo.dx, p.dx), std::min(lo.dy, p.dy), std::min(lo.scale, p.scale), 0};
    hi = {std::max(hi.dx, p.dx), std::max(hi.dy, p.dy), std::max(hi.scale, p.scale), 0};
  };
  for (std::size_t i = 0; i + 1 < keyframes.size(); ++i) {
    const LayerPose& a = keyframes[i].pose;
    const LayerPose& b = keyframes[i + 1].pose;
    const base::CubicCurve& curve = i < curves.size() ? curves[i] : kLinearTiming;
    for (const double t : {std::min({0.0, curve.y1, curve.y2}), std::max({1.0, curve.y1, curve.y2})}) {
      const auto mix = [t](double x, double y) { return x + (y - x) * t; };
      cover({mix(a.dx, b.dx), mix(a.dy, b.dy), mix(a.scale, b.scale), 0});
    }
  }
  // A point of the content goes where the scale about the centre and the move take it; both move
  // it in proportion, so its farthest places are at the ends of their ranges.
  double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
  for (const double s : {lo.scale, hi.scale}) {
    for (const double x : {r.minX(), r.maxX()}) {
      x0 = std::min(x0, centre.x + (x - centre.x) * s);
      x1 = std::max(x1, centre.x + (x - centre.x) * s);
    }
    for (const double y : {r.minY(), r.maxY()}) {
      y0 = std::min(y0, centre.y + (y - centre.y) * s);
      y1 = std::max(y1, centre.y + (y - centre.y) * s);
    }
  }
  const Rect reached{x0 + lo.dx, y0 + lo.dy, x1 - x0 + hi.dx - lo.dx, y1 - y0 + hi.dy - lo.dy};
  if (!isFinite(reached)) return false;
  r = reached;
  return true;
}

namespace {

class LayerAnimationNode final : public CopyableWrapper<LayerAnimationNode> {
 public:
  LayerAnimationNode(View child, LayerAnimation animation)
      : CopyableWrapper(std::move(child)), animation_(std::move(animation)) {}
  const char* kind() const override { return "layerAnimation"; }
  bool drawsFromClock() const override { return true; }
  bool sameAs(const Node& other) const override {
    return animation_ == static_cast<const LayerAnimationNode&>(other).animation_;
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const LayerPose pose = now();
    const double opacity = std::clamp(pose.opacity, 0.0, 1.0);
    if (pose.scale == 0 || opacity <= 0) return;
    graphics::CairoSave save(dc.cr);
    const Point c{self.frame.x + self.frame.width / 2, self.frame.y + self.frame.height / 2};
    cairo_translate(dc.cr, c.x + pose.dx, c.y + pose.dy);
    cairo_scale(dc.cr, pose.scale, pose.scale);
    cairo_translate(dc.cr, -c.x, -c.y);
    drawChildrenFaded(self, dc, opacity);
  }
  bool toLocal(const RenderNode& self, Point& p) const override {
    const LayerPose pose = now();
    if (pose.scale == 0) return false;
    const Point c{self.frame.x + self.frame.width / 2, self.frame.y + self.frame.height / 2};
    p = {c.x + (p.x - c.x - pose.dx) / pose.scale, c.y + (p.y - c.y - pose.dy) / pose.scale};
    return true;
  }
  // Where its children land changes with the clock, within what every pose of the cycle reaches.
  bool toParent(const RenderNode& self, Rect& r) const override {
    return animation_.reachOf({self.frame.x + self.frame.width / 2, self.frame.y + self.frame.height / 2}, r);
  }
  // It draws nothing of its own, and where it takes what its children draw, toParent tells.
  std::optional<double> drawnOverflow(const RenderNode&) const override { return 0.0; }
  double inkOverflow(const RenderNode& self) const override {
    double reach = 0;
    for (const auto& k : animation_.keyframes) {
      reach = std::max({reach, std::abs(k.pose.dx), std::abs(k.pose.dy),
                        std::max(0.0, k.pose.scale - 1) * (self.frame.width + self.frame.height)});
    }
    return reach + 1;
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override {
    const LayerPose pose = now();
    out["layerTranslation"] = {pose.dx, pose.dy};
    out["layerScale"] = pose.scale;
    out["layerCycle"] = animation_.duration;
    // Only where it fades, so that a motion's dump reads as it did before layers faded.
    const bool fades = std::ranges::any_of(animation_.keyframes, [](const LayerKeyframe& k) { return k.pose.opacity != 1; });
    if (fades) out["layerOpacity"] = pose.opacity;
  }

 private:
  LayerPose now() const { return animation_.poseAt(platform::monotonicNow()); }

  LayerAnimation animation_;
};

}  // namespace

View withLayerAnimation(View view, std::optional<LayerAnimation> animation) {
  if (!animation) return view;
  return View(std::make_shared<LayerAnimationNode>(std::move(view), std::move(*animation)));
}

}  // namespace ui
