#include "apps/desktop/native/agent-island/views/expanded/expanded_session_row.h"

namespace notchbar {

// Drawn once the card is built; until then the row is empty.
ui::View expandedSessionRow(const ExpandedSessionRow&) { return ui::emptyView(); }

}  // namespace notchbar
