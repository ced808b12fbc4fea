#pragma once
// What the collapsed island shows of the current session: the session, the pill's counts and
// titles, the host's compact reminder if any, and the mascot skin.

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_state.h"

namespace notchbar {

struct CompactIslandContent {
  AgentIslandSession session;
  AgentIslandPillSnapshot pillSnapshot;
  std::optional<AgentIslandCompactReminder> reminder;
  std::string mascotSkin;

  bool operator==(const CompactIslandContent&) const = default;
};

// Of the state's current session; none when it has no sessions.
inline std::optional<CompactIslandContent> compactIslandContentOf(const AgentIslandDisplayState& state) {
  const AgentIslandSession* session = state.currentSession();
  if (!session) return std::nullopt;
  return CompactIslandContent{*session, state.pillSnapshot, state.compactReminder, state.displayMascotSkin()};
}

}  // namespace notchbar
