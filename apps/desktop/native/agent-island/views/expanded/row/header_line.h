#pragma once
// A session card's first line: its title (with the group's mention or the companion's group),
// and at its end the session's status word, or a capsule that opens a session waiting for input.

#include <functional>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/view.h"

namespace notchbar {

struct ExpandedSessionHeaderLine {
  AgentIslandSession session;
  AgentIslandStrings strings;
  double titleFontSize = 13;
  std::function<void()> onFocus;
};

ui::View expandedSessionHeaderLine(const ExpandedSessionHeaderLine& line);

}  // namespace notchbar
