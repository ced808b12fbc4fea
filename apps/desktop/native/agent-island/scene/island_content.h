#pragma once
// What the island shows inside its outline.

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/records/display_state.h"

namespace notchbar {

enum class IslandContent { idle, expanded, compact };

// The idle view without a current session; else the expanded list or the compact session.
inline IslandContent islandContentFor(const AgentIslandDisplayState& state, const AgentIslandLayout& layout) {
  if (!state.currentSession()) return IslandContent::idle;
  return layout.expanded ? IslandContent::expanded : IslandContent::compact;
}

}  // namespace notchbar
