#include "apps/desktop/native/agent-island/views/pill_badge.h"

#include <vector>

#include "apps/desktop/native/agent-island/layout/pill_badge_metrics.h"
#include "ui/text_view.h"

namespace notchbar {

ui::View pillBadge(const AgentIslandPillSnapshot& pill, bool compact) {
  const PillBadge::Metrics metrics = PillBadge::metrics(pill, compact);
  const ui::Font font = ui::Font::system(metrics.fontSize, ui::FontWeight::semibold, ui::FontDesign::monospaced);
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  std::vector<ui::View> texts;
  for (auto& run : PillBadge::runs(pill)) texts.push_back(ui::text({ui::TextRun{std::move(run.text), font, std::nullopt}}, oneLine).foregroundColor(run.color));
  ui::FlexibleFrame frame;
  frame.minWidth = metrics.minWidth;
  frame.minHeight = compact ? 18 : 20;
  return ui::hStack(std::move(texts), ui::VerticalAlignment::center(), 1)
      .padding(ui::EdgeInsets{0, 2, 0, 2})
      .frame(frame)
      .fixedSize(true, false);
}

}  // namespace notchbar
