#pragma once
// A session row's grey line: what the session is doing or did last, on one line, brighter and
// marked with a person when the person wrote it; its tooltip gives the text whole.

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/view.h"

namespace notchbar {

// Read while the line is built, as the header line is.
struct ExpandedRowSummaryLine {
  const AgentIslandSession& session;
  const AgentIslandStrings& strings;
  double fontSize = 12;
};

ui::View expandedRowSummaryLine(const ExpandedRowSummaryLine& line);

}  // namespace notchbar
