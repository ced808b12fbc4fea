#pragma once
// The canvas-drawn vector mascot of skin "wimbly", in the scene of its animation state, within
// a size × size square. Hosts show it through the mascot entry view, not directly.

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_pose.h"
#include "ui/canvas.h"
#include "ui/view.h"

namespace notchbar {

ui::View wimblyMascotView(double size, AgentIslandMascotAnimationState state);

// The figure in one pose, drawn in `context` (already moved by any shake).
void drawWimblyFigure(const ui::CanvasContext& context, const MascotSquare& square, const WimblyPose& pose,
                      WimblyEyeStyle eyes);

}  // namespace notchbar
