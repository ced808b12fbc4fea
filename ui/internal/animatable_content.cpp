#include "ui/internal/animatable_content.h"

namespace ui {

AnimatableContentNode::AnimatableContentNode(std::vector<double> values, std::shared_ptr<const Content> content)
    : CopyableWrapper((*content)(values)), values_(std::move(values)), content_(std::move(content)) {}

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

View animatableContent(std::vector<double> values, std::function<View(std::span<const double>)> content) {
  return View(std::make_shared<AnimatableContentNode>(
      std::move(values), std::make_shared<const AnimatableContentNode::Content>(std::move(content))));
}

View animatableContent(double value, std::function<View(double)> content) {
  return animatableContent(std::vector<double>{value},
                           [content = std::move(content)](std::span<const double> v) { return content(v[0]); });
}

}  // namespace ui
