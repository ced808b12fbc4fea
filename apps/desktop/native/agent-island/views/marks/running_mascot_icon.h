#pragma once
// The small animated mascot that marks a working session; every icon shares one matched-geometry
// key, so the mascot glides between the compact and the expanded layouts.

#include <string>
#include <string_view>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "ui/identity.h"
#include "ui/view.h"

namespace notchbar {

inline constexpr std::string_view agentIslandRunningMascotGeometryId = "agent-island-running-mascot";

ui::View runningMascotIcon(const std::string& skin, AgentIslandMascotAnimationState state, double size,
                           ui::Namespace space);

}  // namespace notchbar
