#pragma once
// The one mascot view hosts create: a sprite skin's picture mascot, or the vector mascot for
// "wimbly" and for every id outside the catalogue.

#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "ui/view.h"

namespace notchbar {

ui::View agentIslandMascotView(const std::string& skin, AgentIslandMascotAnimationState state, double size);

}  // namespace notchbar
