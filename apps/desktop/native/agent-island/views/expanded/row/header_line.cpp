#include "apps/desktop/native/agent-island/views/expanded/row/header_line.h"

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/row/card_rules.h"
#include "apps/desktop/native/agent-island/views/expanded/row/card_text.h"
#include "apps/desktop/native/agent-island/views/expanded/row/permission_buttons.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "ui/text_view.h"

namespace notchbar {
namespace {

ui::View trailingItem(const ExpandedSessionHeaderLine& line) {
  const AgentIslandSession& s = line.session;
  if (s.phase == "needs-interaction" && !s.permissionAction) return interactionInlineButton({line.strings.review, line.onFocus});
  // A companion's or a group's finished conversation says nothing more than its avatar does.
  if ((s.companion || s.groupChat) && s.phase == "completed") return ui::emptyView();
  return sessionStatusLabel(s, line.strings);
}

}  // namespace

ui::View expandedSessionHeaderLine(const ExpandedSessionHeaderLine& line) {
  const AgentIslandSession& s = line.session;
  const std::string title = expandedPrimaryTitle(s, line.strings);
  const std::optional<std::string> groupName = companionGroupName(s);
  std::vector<ui::TextRun> runs{{title, std::nullopt, ui::Color::white(1, 0.92)}};
  if (s.groupChat && s.groupChat->mentionLabel) {
    runs.push_back({kCardSeparator + *s.groupChat->mentionLabel, std::nullopt, ui::Color::white(1, 0.65)});
  } else if (groupName) {
    runs.push_back({kCardSeparator + *groupName, std::nullopt, ui::Color::white(1, 0.42)});
  }
  ui::View titleText = ui::text(std::move(runs), {.lineLimit = 1, .truncation = ui::TruncationMode::tail})
                           .font(ui::Font::system(line.titleFontSize, ui::FontWeight::medium))
                           .layoutPriority(1)
                           .help(groupName ? title + kCardSeparator + *groupName : title);
  return ui::hStack({std::move(titleText), ui::spacer(8), trailingItem(line)}, ui::VerticalAlignment::center(), 8);
}

}  // namespace notchbar
