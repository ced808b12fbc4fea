#pragma once
// A session card's first line: its title (with the group's mention or the companion's group),
// and at its end the session's status word, or a capsule that opens a session waiting for input.

#include <functional>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/view.h"

namespace notchbar {

// Read while the line is built, so it refers to what the card holds rather than copying a
// session and all the island's strings for each card a list builds again.
struct ExpandedSessionHeaderLine {
  const AgentIslandSession& session;
  const AgentIslandStrings& strings;
  double titleFontSize = 13;
  const std::function<void()>& onFocus;
};

ui::View expandedSessionHeaderLine(const ExpandedSessionHeaderLine& line);

}  // namespace notchbar
