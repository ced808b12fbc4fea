#pragma once
// Where a panel drawn from its layers and the same panel drawn afresh may part: a layer is painted
// in a step of its own, so an antialiased edge may round a level or two apart; where the panel's
// rounded corners cut through a layer, a drawing afresh lays each of its fills through the curve's
// coverage and the layer lays them once, so those pixels part by a few levels more.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/tests/channel_gap.h"

namespace statusdock::panel::testing {

constexpr int kRounding = 2;
constexpr int kCornerEdgeGap = 8;
constexpr double kPanelCornerRadius = 20;

// The largest gap between two frames of `width` device pixels a row, away from the corners of
// `cornerPixels` a side and on them; both 256 when the frames cannot be compared.
struct CornerGaps {
  int inside = 0;
  int corners = 0;
};
inline CornerGaps gapsBetween(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width,
                              int cornerPixels) {
  CornerGaps gaps;
  if (a.size() != b.size() || width <= 0) return {256, 256};
  const int height = static_cast<int>(a.size()) / width;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    const bool onCorner = (x < cornerPixels || x >= width - cornerPixels) && (y < cornerPixels || y >= height - cornerPixels);
    int& most = onCorner ? gaps.corners : gaps.inside;
    most = std::max(most, ui::channelGap(a[i], b[i]));
  }
  return gaps;
}

}  // namespace statusdock::panel::testing
