#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_action_strip.h"

#include <cmath>

#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_metrics.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

constexpr ui::Color kArchiveBlue = islandColor(kAgentIslandArchiveBlue);

ui::View stripLabel(bool markRead, const AgentIslandStrings& strings) {
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  const std::string word = markRead ? strings.markRead.value_or("Mark as read") : strings.archive.value_or("Archive");
  return ui::vStack({ui::symbol(markRead ? "checkmark" : "archivebox").font(ui::Font::system(18, ui::FontWeight::medium)),
                     ui::text(word, oneLine).font(ui::Font::system(11, ui::FontWeight::medium))},
                    ui::HorizontalAlignment::center(), 5);
}

}  // namespace

ui::View swipeActionStrip(const SwipeActionStrip& strip) {
  const bool markRead = strip.offset >= 0;
  const ui::Alignment side = markRead ? ui::Alignment::leading() : ui::Alignment::trailing();
  const double width = strip.size.width;
  const double height = strip.size.height;
  const ui::Color color = (markRead ? agentIslandBlue : kArchiveBlue).opacity(strip.armed ? 1 : 0.8);
  auto label = [markRead, side, width, height, color, strings = strip.strings, offset = strip.offset](bool) {
    return stripLabel(markRead, strings)
        .foregroundColor(ui::Color::white(1, 0.95))
        .fixedSize(true, false)
        .frame(swipe::kReveal, height)
        .frame(width, std::nullopt, side)
        .background(ui::fillRect(color))
        .mask(ui::fillRect(ui::Color::black()).frame(std::fabs(offset), height), side);
  };
  ui::FlexibleFrame fill;
  fill.maxWidth = ui::kInfinity;
  fill.alignment = side;
  const bool shut = strip.offset == 0;
  return ui::button(strip.commit, label).frame(fill).opacity(shut ? 0 : 1).accessibilityHidden(shut);
}

}  // namespace notchbar
