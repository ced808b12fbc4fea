#pragma once
// The content of each kind inside the island's outline, at the island's geometry.

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/scene/island_content.h"
#include "ui/view.h"

namespace notchbar {

// The idle and compact contents are as high as the island; the expanded list fills it from the
// top. Each is identified by its kind ("idle", "expanded", "compact").
ui::View islandContentView(IslandContent kind, const AgentIslandLayout& layout);

}  // namespace notchbar
