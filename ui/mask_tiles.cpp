#include "ui/mask_tiles.h"

#include <algorithm>

namespace ui {
namespace {

// The one value of the samples in [x0, x1] x [y0, y1] (inclusive, possibly beyond the mask),
// if they are all alike.
std::optional<std::uint8_t> flatValue(const std::uint8_t* data, int width, int height, int stride, int x0, int y0,
                                      int x1, int y1) {
  const bool reachesOutside = x0 < 0 || y0 < 0 || x1 >= width || y1 >= height;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width - 1);
  y1 = std::min(y1, height - 1);
  const std::uint8_t v = reachesOutside ? 0 : data[static_cast<std::ptrdiff_t>(y0) * stride + x0];
  for (int y = y0; y <= y1; ++y) {
    const std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    if (std::any_of(row + x0, row + x1 + 1, [v](std::uint8_t s) { return s != v; })) return std::nullopt;
  }
  return v;
}

}  // namespace

std::vector<MaskRun> maskRuns(const std::uint8_t* data, int width, int height, int stride, int tile) {
  std::vector<MaskRun> runs;
  if (width <= 0 || height <= 0 || tile <= 0) return runs;
  for (int ty = 0; ty < height; ty += tile) {
    const int th = std::min(tile, height - ty);
    for (int tx = 0; tx < width; tx += tile) {
      const int tw = std::min(tile, width - tx);
      // Bilinear filtering of any device pixel in the tile reads one mask pixel beyond it.
      const auto flat = flatValue(data, width, height, stride, tx - 1, ty - 1, tx + tw, ty + th);
      if (!runs.empty() && runs.back().y == ty && runs.back().flat == flat) {
        runs.back().width += tw;
      } else {
        runs.push_back({tx, ty, tw, th, flat});
      }
    }
  }
  return runs;
}

}  // namespace ui
