#pragma once
// A timeline whose content the view host builds again as it shows each frame: content made from
// the time since `start`, counted in whole steps of `period`. When a frame falls in a new step,
// the host builds the content for it and lays it out in the frame the view already has, in the
// tree it shows; nothing around it is built or laid out again, and no component body runs. Its
// steps are frames of the host: one frame serves every timeline and animation that moves then,
// and a host showing only such timelines wakes once per step, at the step's start.
//
// The content is made of plain views (no components, state or geometry readers): it is built
// outside the components' pass. The render-tree dump shows it as a "timeline" holding what the
// current step built.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "ui/internal/node.h"
#include "ui/view.h"

namespace ui {

// `content` is handed the time from `start` to the start of the step shown; a `period` of zero
// or less builds the content once, for no time at all.
View steppedTimeline(platform::MonoTime start, platform::Duration period,
                     std::function<View(platform::Duration elapsed)> content);

// Internal to the kit: the view host finds these in the trees it shows.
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
