#pragma once
// What drives the mascots' animation: the state a session's phase puts them in, and the two
// values the island's root view hands down its whole tree.

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/environment.h"

namespace notchbar {

enum class AgentIslandMascotAnimationState { idle, working, waitingApproval, completed };

// "needs-interaction" waits for approval, "completed" has completed, "error" has no animation
// state, and every other phase is working. No phase is idle.
inline std::optional<AgentIslandMascotAnimationState> mascotAnimationState(std::string_view phase) {
  if (phase == "needs-interaction") return AgentIslandMascotAnimationState::waitingApproval;
  if (phase == "completed") return AgentIslandMascotAnimationState::completed;
  if (phase == "error") return std::nullopt;
  return AgentIslandMascotAnimationState::working;
}

// Mascots animate only while this is true; true where no ancestor sets it.
inline const ui::EnvironmentKey<bool> kAgentIslandMascotAnimationsActive{"agentIslandMascotAnimationsActive", true};
// Mascots restart their animation whenever this changes.
inline const ui::EnvironmentKey<std::int64_t> kAgentIslandMascotAnimationEpoch{"agentIslandMascotAnimationEpoch", 0};

// Whether what moves with the mascots may move here: the host lets them animate, and the person
// has not asked for less motion. Under Reduce Motion they stand still as with animations off.
inline bool mascotsAnimate(const ui::Environment& environment) {
  return environment.get(kAgentIslandMascotAnimationsActive) && !environment.reduceMotion;
}

}  // namespace notchbar
