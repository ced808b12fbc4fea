#pragma once
// When the panel takes a new frame around a model update: a growing island gets its larger
// panel before its content animates, a collapsing visible island animates inside the old panel
// and the panel shrinks a moment later, and every other change lands right after the update.

#include <optional>

#include "platform/screens.h"

namespace notchbar {

struct FrameTimingInputs {
  platform::Rect target;                        // the frame the update asks for
  platform::Rect panel;                         // the panel's frame now
  std::optional<platform::Rect> lastSetFrame;   // the frame the controller last set
  bool visible = true;                          // the new state's
  bool oldExpanded = false;
  bool newExpanded = false;
};

struct FrameTimingPlan {
  bool setBeforeUpdate = false;  // the panel grows: set the target before the model changes
  bool shrinkLater = false;      // the panel shrinks to the target after the delay
};

FrameTimingPlan planFrameTiming(const FrameTimingInputs& in);

}  // namespace notchbar
