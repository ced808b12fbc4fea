#include "ui/internal/stepped_timeline_node.h"

#include <optional>
#include <utility>

#include "ui/stepped_timeline.h"

namespace ui {
namespace {

std::int64_t stepOf(platform::MonoTime start, platform::Duration period, platform::MonoTime now) {
  if (period <= platform::Duration::zero() || now <= start) return 0;
  return (now - start) / period;
}

// What a placed timeline shows: the step its content was built for, and that content where the
// host built it rather than the layout (the node holds what the layout placed).
struct ShownStep {
  std::int64_t step = 0;
  std::optional<View> content;
};

}  // namespace

SteppedTimelineNode::SteppedTimelineNode(platform::MonoTime start, platform::Duration period,
                                         std::shared_ptr<const Content> content, platform::MonoTime now)
    : CopyableWrapper((*content)(stepOf(start, period, now) * period)),
      start_(start),
      period_(period),
      content_(std::move(content)),
      builtStep_(stepOf(start, period, now)) {}

bool SteppedTimelineNode::sameAs(const Node& other) const {
  const auto& o = static_cast<const SteppedTimelineNode&>(other);
  return start_ == o.start_ && period_ == o.period_ && content_ == o.content_ && builtStep_ == o.builtStep_;
}

void SteppedTimelineNode::place(RenderNode& self, const LayoutScope& scope) const {
  WrapperNode::place(self, scope);
  self.data = ShownStep{builtStep_, std::nullopt};
}

std::int64_t SteppedTimelineNode::stepAt(platform::MonoTime now) const { return stepOf(start_, period_, now); }

platform::MonoTime SteppedTimelineNode::nextStepAfter(platform::MonoTime now) const {
  if (now < start_) return start_ + period_;
  return start_ + (stepAt(now) + 1) * period_;
}

void SteppedTimelineNode::showStepAt(RenderNode& self, platform::MonoTime now) const {
  const std::int64_t step = stepAt(now);
  const auto* shown = std::any_cast<ShownStep>(&self.data);
  if (shown && shown->step == step) return;
  ShownStep next{step, (*content_)(step * period_)};
  self.children.clear();
  // Laid out as the layout placed the content before: in the view's frame, for the proposal
  // the view was placed for.
  LayoutScope scope;
  scope.env = self.env;
  placeChild(self, *next.content, self.frame, scope, kNextSlot, self.offered ? *self.offered : Proposal::of(self.frame.size()));
  self.data = std::move(next);
  summarizeHolds(self);
}

View steppedTimeline(platform::MonoTime start, platform::Duration period,
                     std::function<View(platform::Duration elapsed)> content) {
  return View(std::make_shared<SteppedTimelineNode>(
      start, period, std::make_shared<const SteppedTimelineNode::Content>(std::move(content)), platform::monotonicNow()));
}

}  // namespace ui
