#pragma once
// The node of a stepped timeline (ui/stepped_timeline.h). Internal to the kit: the view host
// finds these in the trees it shows and shows each at the step of the frame it presents.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "ui/internal/node.h"
#include "ui/view.h"

namespace ui {

class SteppedTimelineNode final : public CopyableWrapper<SteppedTimelineNode> {
 public:
  using Content = std::function<View(platform::Duration)>;
  SteppedTimelineNode(platform::MonoTime start, platform::Duration period, std::shared_ptr<const Content> content,
                      platform::MonoTime now);

  const char* kind() const override { return "timeline"; }
  bool sameAs(const Node& other) const override;
  bool startsAnimations() const override { return period_ > platform::Duration::zero(); }
  bool ignoresProposedLength(Axis axis) const override { return child().node().ignoresProposedLength(axis); }
  void place(RenderNode& self, const LayoutScope& scope) const override;

  // The step `now` falls in; the start of the one after it.
  std::int64_t stepAt(platform::MonoTime now) const;
  platform::MonoTime nextStepAfter(platform::MonoTime now) const;
  // Shows the content of `now`'s step in `self`, built and laid out anew when `self` shows
  // another step's.
  void showStepAt(RenderNode& self, platform::MonoTime now) const;

 private:
  platform::MonoTime start_;
  platform::Duration period_;
  std::shared_ptr<const Content> content_;
  std::int64_t builtStep_;
};

}  // namespace ui
