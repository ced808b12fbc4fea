#include "ui/gallery/flow_layout.h"

#include <algorithm>
#include <cmath>

namespace ui::gallery {

FlowLayout::Arrangement FlowLayout::arrange(double width, std::span<const LayoutSubview> subviews) const {
  Arrangement a;
  double x = 0, y = 0, lineHeight = 0;
  std::size_t lineStart = 0;
  auto endLine = [&](std::size_t end) {
    // Chips of one line share its middle.
    for (std::size_t i = lineStart; i < end; ++i) a.frames[i].y = y + (lineHeight - a.frames[i].height) / 2;
    lineStart = end;
  };
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    const Size s = subviews[i].sizeThatFits({});
    if (x > 0 && x + s.width > width) {
      endLine(i);
      y += lineHeight + lineSpacing_;
      x = 0;
      lineHeight = 0;
    }
    a.frames.push_back({x, y, s.width, s.height});
    a.size.width = std::max(a.size.width, x + s.width);
    x += s.width + spacing_;
    lineHeight = std::max(lineHeight, s.height);
  }
  endLine(subviews.size());
  a.size.height = subviews.empty() ? 0 : y + lineHeight;
  return a;
}

Size FlowLayout::sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews) const {
  const double width = proposal.width && std::isfinite(*proposal.width) ? *proposal.width : kInfinity;
  return arrange(width, subviews).size;
}

void FlowLayout::placeSubviews(const Rect& bounds, const Proposal&, std::span<const LayoutSubview> subviews) const {
  const Arrangement a = arrange(bounds.width, subviews);
  for (std::size_t i = 0; i < subviews.size(); ++i)
    subviews[i].place({bounds.x + a.frames[i].x, bounds.y + a.frames[i].y}, Proposal::of(a.frames[i].size()));
}

bool FlowLayout::sameAs(const Layout& other) const {
  const auto& o = static_cast<const FlowLayout&>(other);
  return spacing_ == o.spacing_ && lineSpacing_ == o.lineSpacing_;
}

}  // namespace ui::gallery
