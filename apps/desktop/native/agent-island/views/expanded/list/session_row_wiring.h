#pragma once
// A session's card in the expanded list, with the actions its row takes written to the host as
// event lines: a click focuses the session, a committed swipe completes it, and a permission
// button answers the agent's request.

#include <string>

#include "apps/desktop/native/agent-island/records/session_records.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/scene/expanded_content.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_session_row.h"
#include "base/json.h"

namespace notchbar {

// The row of `session` at `content`'s update time, strings and mascot skin.
ExpandedSessionRow expandedSessionRowOf(const SharedRecord<AgentIslandSession>& session,
                                        const ExpandedIslandContent& content, const EventSink& eventSink);

// The answer `decision` ("deny", "allowForSession" or "allow") to the request of `action`.
base::Json permissionActionEvent(const AgentIslandPermissionAction& action, const std::string& decision);

}  // namespace notchbar
