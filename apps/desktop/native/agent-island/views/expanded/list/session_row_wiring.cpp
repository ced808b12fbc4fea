#include "apps/desktop/native/agent-island/views/expanded/list/session_row_wiring.h"

namespace notchbar {

base::Json permissionActionEvent(const AgentIslandPermissionAction& action, const std::string& decision) {
  return base::Json{{"type", "permission-action"}, {"requestId", action.requestId}, {"action", decision}};
}

ExpandedSessionRow expandedSessionRowOf(const SharedRecord<AgentIslandSession>& session,
                                        const ExpandedIslandContent& content, const EventSink& eventSink) {
  // Made with its records, so that none is made empty first.
  ExpandedSessionRow row{session, content.updatedAt, content.strings, content.mascotSkin, {}, {}, {}};
  // The actions hold the session's record, not a copy of what they send.
  row.onFocus = [eventSink, session] {
    eventSink(base::Json{{"type", "focus-session"}, {"sessionId", session->sessionId}});
  };
  row.onPermissionAction = [eventSink](const AgentIslandPermissionAction& action, const std::string& decision) {
    eventSink(permissionActionEvent(action, decision));
  };
  // The host matches the result to the session by its token: the key is always there, empty
  // for a session that has none.
  row.onCompletionAction = [eventSink, session](const std::string& action, const std::string& requestId) {
    eventSink(base::Json{{"type", "completion-action"},
                         {"sessionId", session->sessionId},
                         {"action", action},
                         {"requestId", requestId},
                         {"completionToken", session->completionToken.value_or("")}});
  };
  return row;
}

}  // namespace notchbar
