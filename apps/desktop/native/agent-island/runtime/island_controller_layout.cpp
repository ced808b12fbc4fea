// The island controller's snaps and its report of the layout the user chose.

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {


namespace {

// The panel's snap: quick to leave, settling softly.
constexpr platform::app::TimingCurve kCompactSnapCurve{0.18, 0.95, 0.22, 1.0};
constexpr double kSnapSettleMargin = 0.04;

}  // namespace

void AgentIslandController::beginCompactSnapLayoutAnimation() {
  const std::uint64_t generation = ++snapAnimationGeneration_;
  model_.layoutSnapAnimating.set(true);
  publishScene();
  // A newer snap in the meantime keeps the flag on until its own end.
  snapAnimationEndTimer_ = platform::scheduleTimer(
      platform::mainQueue(), platform::seconds(kAgentIslandCompactSnapFrameDuration + kSnapSettleMargin), false,
      [this, generation] {
        snapAnimationEndTimer_.reset();
        if (snapAnimationGeneration_ != generation) return;
        model_.layoutSnapAnimating.set(false);
        publishScene();
        activeSnapAnimationTargetFrame_.reset();
      });
}

void AgentIslandController::animateCompactSnapFrame(const platform::Rect& frame) {
  activeSnapAnimationTargetFrame_ = frame;
  if (!panel_) return;
  panel_->window().animate({platform::seconds(kAgentIslandCompactSnapFrameDuration), kCompactSnapCurve}, std::nullopt,
                           frame);
}

void AgentIslandController::emitLayoutPreference(const platform::Rect& frame, double contentWidth, bool force,
                                                 bool snapCenter) {
  const double now = platform::toSeconds(platform::monotonicNow().time_since_epoch());
  if (!force && now - lastLayoutEmitTime_ < kExpandedIslandLayoutEmitInterval) return;
  lastLayoutEmitTime_ = now;
  const auto preference = layoutPreference(widthRules(), frame, contentWidth, lastLayout_.expanded, snapCenter);
  if (!preference) return;
  // "displayId" is the sink's to set: the display this island was made for.
  eventSink_(base::Json{{"type", "layout"},
                        {kLayoutCenterRatioKey, preference->centerRatio},
                        {"contentWidth", preference->contentWidth},
                        {"expanded", preference->expanded}});
}

}  // namespace notchbar
