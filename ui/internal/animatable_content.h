#pragma once
// The node behind animatableContent and keyframeAnimator: content built from numbers that the
// view host interpolates, built and laid out again at each frame while they move. Internal to
// the kit.

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "ui/internal/node.h"

namespace ui {

class AnimatableContentNode final : public CopyableWrapper<AnimatableContentNode> {
 public:
  using Content = std::function<View(std::span<const double>)>;
  struct Sequence {
    std::any trigger;
    AnyEquality equal = nullptr;
    std::shared_ptr<const std::vector<Keyframe>> keyframes;
  };
  AnimatableContentNode(std::vector<double> values, std::shared_ptr<const Content> content,
                        std::optional<Sequence> sequence);

  const char* kind() const override { return sequence_ ? "keyframeAnimator" : "animatableContent"; }
  void place(RenderNode& self, const LayoutScope& scope) const override;
  void describe(const RenderNode& self, base::OrderedJson& out) const override;
  const std::optional<Sequence>& sequence() const { return sequence_; }
  bool startsAnimations() const override { return sequence_.has_value(); }

  // Builds the content again for the values `self` shows now and lays it out in its frame, in
  // place of what it showed.
  void rebuildFor(RenderNode& self) const;

 private:
  std::vector<double> values_;
  std::shared_ptr<const Content> content_;
  std::optional<Sequence> sequence_;
};

// The values a keyframe sequence shows `seconds` after it set out from `rest`, and its length.
std::vector<double> sequenceAt(const std::vector<double>& rest, const std::vector<Keyframe>& keyframes, double seconds);
double sequenceLength(const std::vector<Keyframe>& keyframes);

}  // namespace ui
