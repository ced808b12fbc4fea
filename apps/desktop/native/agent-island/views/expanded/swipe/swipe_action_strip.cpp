#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_action_strip.h"

#include <cmath>
#include <string>

#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_metrics.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

constexpr ui::Color kArchiveBlue = islandColor(kAgentIslandArchiveBlue);

ui::Alignment sideOf(bool markRead) { return markRead ? ui::Alignment::leading() : ui::Alignment::trailing(); }

ui::View stripLabel(bool markRead, const AgentIslandStrings& strings) {
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  const std::string word = markRead ? strings.markRead.value_or("Mark as read") : strings.archive.value_or("Archive");
  return ui::vStack({ui::symbol(markRead ? "checkmark" : "archivebox").font(ui::Font::system(18, ui::FontWeight::medium)),
                     ui::text(word, oneLine).font(ui::Font::system(11, ui::FontWeight::medium))},
                    ui::HorizontalAlignment::center(), 5);
}

// The whole strip of one side, as wide as it is offered, its label block at that side.
ui::View fullStrip(bool markRead, bool armed, const AgentIslandStrings& strings, std::function<void()> commit) {
  const ui::Color color = (markRead ? agentIslandBlue : kArchiveBlue).opacity(armed ? 1 : 0.8);
  ui::FlexibleFrame block;
  block.minWidth = swipe::kReveal;
  block.maxWidth = swipe::kReveal;
  block.maxHeight = ui::kInfinity;
  ui::FlexibleFrame filling;
  filling.maxWidth = ui::kInfinity;
  filling.maxHeight = ui::kInfinity;
  filling.alignment = sideOf(markRead);
  return stripLabel(markRead, strings)
      .foregroundColor(ui::Color::white(1, 0.95))
      .fixedSize(true, false)
      .frame(block)
      .frame(filling)
      .background(ui::fillRect(color))
      .onTap(std::move(commit));
}

}  // namespace

const ui::View& SwipeActionStripCache::strip(const SwipeActionStrip& strip) {
  Key key{strip.offset >= 0, strip.armed, strip.strings};
  if (key_ != key) {
    view_ = fullStrip(key.markRead, key.armed, key.strings, strip.commit);
    key_ = std::move(key);
  }
  return view_;
}

ui::View swipeActionStrip(const SwipeActionStrip& strip, SwipeActionStripCache& cache) {
  const bool shut = strip.offset == 0;
  ui::FlexibleFrame side;
  side.maxWidth = ui::kInfinity;
  side.alignment = sideOf(strip.offset >= 0);
  // Only what the card has uncovered: a clip rather than a mask, which would draw the whole
  // strip twice over into layers at every frame of a swipe. The label block keeps to the row's
  // edge however little is uncovered.
  return cache.strip(strip)
      .frame(std::fabs(strip.offset), std::nullopt, side.alignment)
      .clipped()
      .frame(side)
      .opacity(shut ? 0 : 1)
      .accessibilityHidden(shut);
}

}  // namespace notchbar
