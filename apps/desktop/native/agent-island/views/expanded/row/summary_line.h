#pragma once
// A session row's grey line: what the session is doing or did last, on one line, brighter and
// marked with a person when the person wrote it; its tooltip gives the text whole.

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/view.h"

namespace notchbar {

struct ExpandedRowSummaryLine {
  AgentIslandSession session;
  AgentIslandStrings strings;
  double fontSize = 12;
};

ui::View expandedRowSummaryLine(const ExpandedRowSummaryLine& line);

}  // namespace notchbar
