#pragma once
// The node behind animatableContent: content built from numbers that the view host
// interpolates, built and laid out again at each frame while they move. Internal to the kit.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "ui/internal/node.h"

namespace ui {

class AnimatableContentNode final : public CopyableWrapper<AnimatableContentNode> {
 public:
  using Content = std::function<View(std::span<const double>)>;
  AnimatableContentNode(std::vector<double> values, std::shared_ptr<const Content> content);

  const char* kind() const override { return "animatableContent"; }
  void place(RenderNode& self, const LayoutScope& scope) const override;
  void describe(const RenderNode& self, base::OrderedJson& out) const override;

  // Builds the content again for the values `self` shows now and lays it out in its frame, in
  // place of what it showed.
  void rebuildFor(RenderNode& self) const;

 private:
  std::vector<double> values_;
  std::shared_ptr<const Content> content_;
};

}  // namespace ui
