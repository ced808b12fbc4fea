#include "apps/desktop/native/agent-island/views/expanded/row/summary_line.h"

#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/row/session_summary.h"
#include "apps/desktop/native/agent-island/views/expanded/row/leading_frame.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {

ui::View expandedRowSummaryLine(const ExpandedRowSummaryLine& line) {
  const ExpandedRowSummary summary = expandedRowSummary(line.session, line.strings);
  std::vector<ui::View> items;
  if (summary.isUser) {
    items.push_back(ui::symbol("person.fill")
                        .font(ui::Font::system(9))
                        .foregroundColor(agentIslandBlue)
                        .accessibilityHidden());
  }
  items.push_back(ui::text(compactText(summary.text), {.lineLimit = 1, .truncation = ui::TruncationMode::tail})
                      .font(ui::Font::system(line.fontSize))
                      .foregroundColor(ui::Color::white(1, summary.isUser ? 0.78 : 0.62))
                      .frame(leadingFillingFrame()));
  return ui::hStack(std::move(items), ui::VerticalAlignment::firstTextBaseline(), 5).help(summary.text);
}

}  // namespace notchbar
