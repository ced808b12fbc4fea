#include "apps/desktop/native/agent-island/views/expanded/expanded_top_bar.h"

namespace notchbar {

// Drawn once the bar is built; until then the line is empty.
ui::View expandedIslandTopBar(const ExpandedIslandTopBar&) { return ui::emptyView(); }

}  // namespace notchbar
