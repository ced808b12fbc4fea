#include "ui/layer_animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/draw/fade.h"
#include "ui/draw/gobject_handles.h"
#include "ui/node.h"

namespace ui {

LayerPose LayerAnimation::poseAfter(double elapsed) const {
  if (keyframes.empty()) return {};
  if (!(duration > 0) || !(elapsed > 0)) return keyframes.front().pose;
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

namespace {

class LayerAnimationNode final : public CopyableWrapper<LayerAnimationNode> {
 public:
  LayerAnimationNode(View child, LayerAnimation animation)
      : CopyableWrapper(std::move(child)), animation_(std::move(animation)) {}
  const char* kind() const override { return "layerAnimation"; }
  bool sameAs(const Node& other) const override {
    return animation_ == static_cast<const LayerAnimationNode&>(other).animation_;
  }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const LayerPose pose = now();
    const double opacity = std::clamp(pose.opacity, 0.0, 1.0);
    if (pose.scale == 0 || opacity <= 0) return;
    CairoSave save(dc.cr);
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
  // Where its children land changes with the clock, not with anything placed.
  bool toParent(const RenderNode&, Rect&) const override { return false; }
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
