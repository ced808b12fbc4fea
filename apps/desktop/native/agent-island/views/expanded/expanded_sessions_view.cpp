#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"

namespace notchbar {

// Drawn once the list is built; until then the outline alone shows.
ui::View expandedSessionsView(const ExpandedSessionsView&) { return ui::emptyView(); }

}  // namespace notchbar
