#pragma once
// A sprite skin's mascot: its picture (or a plain disc when the picture is missing) with two
// drawn eyes and the scene decorations, animated like the vector mascot. Hosts show it through
// the mascot entry view.

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/mascots/mascot_square.h"
#include "apps/desktop/native/agent-island/mascots/sprite_mascot_config.h"
#include "apps/desktop/native/agent-island/mascots/sprite_pose.h"
#include "ui/canvas.h"
#include "ui/view.h"

namespace notchbar {

ui::View spriteMascotView(double size, AgentIslandMascotAnimationState state, SpriteMascotConfig config);

void drawSpriteFigure(const ui::CanvasContext& context, const MascotSquare& square, const SpriteMascotConfig& config,
                      const SpritePose& pose);

}  // namespace notchbar
