#pragma once
// One session of the expanded island as a rounded card: its leading marker, a title line with
// the status at its end, a grey summary line and, while the agent waits for a permission
// decision, the decision buttons. A click focuses the session; a completed one can be swiped.

#include <functional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "apps/desktop/native/agent-island/records/shared_record.h"
#include "ui/view.h"

namespace notchbar {

struct ExpandedSessionRow {
  // Shared with the content that lists the session, so that a card copies and compares pointers.
  SharedRecord<AgentIslandSession> session;
  double updatedAt = 0;  // the state's update time, milliseconds since 1970
  SharedRecord<AgentIslandStrings> strings;
  std::string mascotSkin;
  // The actions, each forwarding to one owner with what the session holds: a card built again
  // with a session, strings, skin and elapsed time it already shows keeps the actions it was
  // first built with.
  std::function<void()> onFocus;
  std::function<void(const AgentIslandPermissionAction& action, const std::string& decision)> onPermissionAction;
  std::function<void(const std::string& action, const std::string& requestId)> onCompletionAction;

  // Equal when they draw the same: the closures are not compared.
  bool operator==(const ExpandedSessionRow& other) const {
    return session == other.session && updatedAt == other.updatedAt && strings == other.strings &&
           mascotSkin == other.mascotSkin;
  }
};

ui::View expandedSessionRow(ExpandedSessionRow row);

}  // namespace notchbar
