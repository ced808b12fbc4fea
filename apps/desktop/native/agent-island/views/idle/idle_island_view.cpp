#include "apps/desktop/native/agent-island/views/idle/idle_island_view.h"

namespace notchbar {

// Drawn once the idle island is built; until then its outline alone shows.
ui::View idleIslandView(const IdleIslandView&) { return ui::emptyView(); }

}  // namespace notchbar
