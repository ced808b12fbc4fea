#include "apps/desktop/native/agent-island/runtime/frame_timing.h"

namespace notchbar {

namespace {

// The target covers the panel: as wide on both sides and as tall, within half a point.
bool covers(const platform::Rect& target, const platform::Rect& panel) {
  return target.minX() <= panel.minX() + 0.5 && target.maxX() >= panel.maxX() - 0.5 &&
         target.height >= panel.height - 0.5;
}

}  // namespace

FrameTimingPlan planFrameTiming(const FrameTimingInputs& in) {
  const bool grows = in.newExpanded || (in.lastSetFrame && covers(in.target, in.panel));
  const bool changed = !in.lastSetFrame || *in.lastSetFrame != in.target;
  const bool collapses = in.visible && in.oldExpanded && !in.newExpanded;
  return FrameTimingPlan{grows && changed, collapses && changed};
}

}  // namespace notchbar
