#include "ui/internal/animatable_content.h"

#include <algorithm>

namespace ui {
namespace {

double stepLength(const Keyframe& k) {
  return std::max(0.0, k.timing.isSpring() ? k.timing.response() : k.timing.duration());
}

}  // namespace

AnimatableContentNode::AnimatableContentNode(std::vector<double> values, std::shared_ptr<const Content> content,
                                             std::optional<Sequence> sequence)
    : CopyableWrapper((*content)(values)), values_(std::move(values)), content_(std::move(content)),
      sequence_(std::move(sequence)) {}

void AnimatableContentNode::place(RenderNode& self, const LayoutScope& scope) const {
  WrapperNode::place(self, scope);
  self.anim.values = values_;
}

void AnimatableContentNode::describe(const RenderNode& self, base::OrderedJson& out) const {
  out["values"] = self.anim.values;
}

void AnimatableContentNode::rebuildFor(RenderNode& self) const {
  self.children.clear();
  self.built.clear();
  const View& content = self.built.emplace_back((*content_)(self.anim.values));
  MeasureCache cache;
  LayoutScope scope;
  scope.env = self.env;
  scope.cache = &cache;
  // The content takes the size it asks for in the frame the view has now, about its middle, as
  // the view's own parent would have placed it.
  const Proposal offer = Proposal::of(self.frame.size());
  const Size s = measure(content, offer, scope);
  placeChild(self, content, {self.frame.midX() - s.width / 2, self.frame.midY() - s.height / 2, s.width, s.height},
             scope, 0, offer);
  summarizeHolds(self);
}

double sequenceLength(const std::vector<Keyframe>& keyframes) {
  double total = 0;
  for (const Keyframe& k : keyframes) total += stepLength(k);
  return total;
}

std::vector<double> sequenceAt(const std::vector<double>& rest, const std::vector<Keyframe>& keyframes, double seconds) {
  std::vector<double> from = rest;
  for (const Keyframe& k : keyframes) {
    const double length = stepLength(k);
    if (seconds < length) {
      const double p = k.timing.isSpring() ? seconds / length : k.timing.progress(seconds);
      std::vector<double> v(from.size());
      for (std::size_t i = 0; i < v.size(); ++i) v[i] = from[i] + (k.values[i] - from[i]) * p;
      return v;
    }
    seconds -= length;
    from = k.values;
  }
  return from;
}

View animatableContent(std::vector<double> values, std::function<View(std::span<const double>)> content) {
  return View(std::make_shared<AnimatableContentNode>(
      std::move(values), std::make_shared<const AnimatableContentNode::Content>(std::move(content)), std::nullopt));
}

View animatableContent(double value, std::function<View(double)> content) {
  return animatableContent(std::vector<double>{value},
                           [content = std::move(content)](std::span<const double> v) { return content(v[0]); });
}

View keyframeSequence(std::vector<double> initial, std::any trigger, AnyEquality equal, std::vector<Keyframe> keyframes,
                      std::function<View(std::span<const double>)> content) {
  for (auto& k : keyframes) k.values.resize(initial.size(), 0.0);
  AnimatableContentNode::Sequence sequence{std::move(trigger), equal,
                                           std::make_shared<const std::vector<Keyframe>>(std::move(keyframes))};
  return View(std::make_shared<AnimatableContentNode>(
      std::move(initial), std::make_shared<const AnimatableContentNode::Content>(std::move(content)),
      std::move(sequence)));
}

}  // namespace ui
