#pragma once
// The coding agent's mark beside a session that has no companion: tinted by the session's
// state, and breathing while the session runs.

#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/view.h"

namespace notchbar {

ui::View sessionVendorIcon(const AgentIslandSession& session, bool running, bool highlighted, double size = 20);

}  // namespace notchbar
