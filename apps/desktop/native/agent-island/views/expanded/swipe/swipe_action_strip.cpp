#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_action_strip.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_metrics.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "ui/layout.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

constexpr ui::Color kArchiveBlue = islandColor(kAgentIslandArchiveBlue);

ui::Alignment sideOf(bool markRead) { return markRead ? ui::Alignment::leading() : ui::Alignment::trailing(); }

ui::View stripLabel(bool markRead, const std::string& word) {
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  return ui::vStack({ui::symbol(markRead ? "checkmark" : "archivebox").font(ui::Font::system(18, ui::FontWeight::medium)),
                     ui::text(word, oneLine).font(ui::Font::system(11, ui::FontWeight::medium))},
                    ui::HorizontalAlignment::center(), 5);
}

// The whole strip of one side, as large as it is offered (the row), its label block at that side,
// within the row's rounded outline.
ui::View fullStrip(bool markRead, bool armed, const std::string& word) {
  const ui::Color color = (markRead ? agentIslandBlue : kArchiveBlue).opacity(armed ? 1 : 0.8);
  ui::FlexibleFrame block;
  block.minWidth = swipe::kReveal;
  block.maxWidth = swipe::kReveal;
  block.maxHeight = ui::kInfinity;
  ui::FlexibleFrame filling;
  filling.maxWidth = ui::kInfinity;
  filling.maxHeight = ui::kInfinity;
  filling.alignment = sideOf(markRead);
  return stripLabel(markRead, word)
      .foregroundColor(ui::Color::white(1, 0.95))
      .fixedSize(true, false)
      .frame(block)
      .frame(filling)
      .background(ui::fillRect(color))
      .clipShape(ui::Shape::roundedRectangle(swipe::kCornerRadius, ui::CornerStyle::continuous));
}

// As wide as the card has uncovered, at the strip's side of the row, holding the whole strip laid
// out at the row's size in its place: a step of the swipe moves this frame's edge alone and leaves
// the strip placed as it was.
class Uncovered final : public ui::Layout {
 public:
  Uncovered(double width, bool markRead) : width_(width), markRead_(markRead) {}
  ui::Size sizeThatFits(const ui::Proposal& proposal, std::span<const ui::LayoutSubview> subviews) const override {
    const ui::Size row = subviews.empty() ? ui::Size{} : subviews.front().sizeThatFits(proposal);
    return {std::min(width_, row.width), row.height};
  }
  void placeSubviews(const ui::Rect& bounds, const ui::Proposal& proposal,
                     std::span<const ui::LayoutSubview> subviews) const override {
    if (subviews.empty()) return;
    const ui::Size row = subviews.front().sizeThatFits(proposal);
    subviews.front().place({markRead_ ? bounds.minX() : bounds.maxX() - row.width, bounds.minY()}, proposal);
  }
  bool sameAs(const ui::Layout& other) const override {
    const auto& o = static_cast<const Uncovered&>(other);
    return width_ == o.width_ && markRead_ == o.markRead_;
  }

 private:
  double width_;
  bool markRead_;
};

}  // namespace

std::string swipeStripWord(const AgentIslandStrings& strings, double offset) {
  return offset >= 0 ? strings.markRead.value_or("Mark as read") : strings.archive.value_or("Archive");
}

const ui::View& SwipeActionStripCache::strip(const SwipeActionStrip& strip) {
  Key key{strip.offset >= 0, strip.armed, strip.word};
  if (key_ != key) {
    view_ = fullStrip(key.markRead, key.armed, key.word);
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
  // strip twice over into layers at every frame of a swipe. The strip within stays at the row's
  // size, so its label block keeps to the row's edge however little is uncovered, and a step of
  // the swipe moves only this clip's edge.
  return ui::layout(Uncovered(std::fabs(strip.offset), strip.offset >= 0), {cache.strip(strip)})
      .clipped()
      .onTap(strip.commit)
      .frame(side)
      .opacity(shut ? 0 : 1)
      .accessibilityHidden(shut);
}

}  // namespace notchbar
