#pragma once
// What the expanded and the idle island show, taken from the host's state so that the views
// work nothing out again and a change the shown content does not hold draws nothing.

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"

namespace notchbar {

struct ExpandedIslandContent {
  AgentIslandSession current;
  std::vector<AgentIslandSession> sessions;  // in the host's order
  std::vector<AgentIslandQuotaItem> quota;
  std::string displaySurface;
  double updatedAt = 0;  // milliseconds since 1970
  AgentIslandStrings strings;
  bool soundEnabled = true;
  std::string mascotSkin;

  bool operator==(const ExpandedIslandContent&) const = default;
};

struct IdleIslandContent {
  std::vector<AgentIslandQuotaItem> quota;
  AgentIslandStrings strings;
  bool soundEnabled = true;
  std::string mascotSkin;

  bool operator==(const IdleIslandContent&) const = default;
};

// Of the state's current session; none when it has none.
inline std::optional<ExpandedIslandContent> expandedIslandContentOf(const AgentIslandDisplayState& state) {
  const AgentIslandSession* current = state.currentSession();
  if (!current) return std::nullopt;
  return ExpandedIslandContent{*current,
                               state.sessions,
                               state.displayQuota(),
                               state.displaySurface,
                               state.updatedAt,
                               state.displayStrings(),
                               state.displaySoundSettings().enabled,
                               state.displayMascotSkin()};
}

inline IdleIslandContent idleIslandContentOf(const AgentIslandDisplayState& state) {
  return IdleIslandContent{state.displayQuota(), state.displayStrings(), state.displaySoundSettings().enabled,
                           state.displayMascotSkin()};
}

}  // namespace notchbar
