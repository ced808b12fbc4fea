#include "ui/internal/draw/mask_tiles.h"

#include <algorithm>
#include <cmath>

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

// Where a scaled pixel samples the mask: the pixel to its left or above, and how far towards
// the next one, in 1/128ths as Cairo's bilinear filter weighs them.
struct Tap {
  int index;
  int weight;
};

std::vector<Tap> taps(int from, int count, int scale, double phase) {
  std::vector<Tap> out(static_cast<std::size_t>(count));
  // Positions in 1/65536ths of a mask pixel, as Cairo's filter computes them, so a phase that
  // is a multiple of 1/65536 is sampled exactly where Cairo samples it.
  const auto fixedPhase = static_cast<std::int64_t>(std::llround(phase * 65536));
  for (int i = 0; i < count; ++i) {
    // Centre of scaled pixel k less the phase, in mask pixels, less half a pixel.
    const std::int64_t centre = (2 * static_cast<std::int64_t>(from + i) + 1) * 32768 - fixedPhase;
    const std::int64_t position = centre / scale - (centre % scale < 0 ? 1 : 0) - 32768;
    const std::int64_t index = position >= 0 ? position / 65536 : -((-position + 65535) / 65536);
    out[static_cast<std::size_t>(i)] = {static_cast<int>(index), static_cast<int>((position - index * 65536) >> 9)};
  }
  return out;
}

}  // namespace

void upscaleMask(const std::uint8_t* data, int width, int height, int stride, int scale, int x, int y,
                 std::uint8_t* out, int outWidth, int outHeight, int outStride, double phaseX, double phaseY) {
  const std::vector<Tap> columns = taps(x, outWidth, scale, phaseX), rows = taps(y, outHeight, scale, phaseY);
  // Each mask row is filtered across once, at 1/128 steps, and shared by the scaled rows
  // between it and the next.
  auto across = [&](int j, std::vector<std::uint16_t>& line) {
    line.assign(static_cast<std::size_t>(outWidth), 0);
    if (j < 0 || j >= height) return;
    const std::uint8_t* row = data + static_cast<std::ptrdiff_t>(j) * stride;
    for (int c = 0; c < outWidth; ++c) {
      const Tap col = columns[static_cast<std::size_t>(c)];
      const int left = col.index >= 0 && col.index < width ? row[col.index] : 0;
      const int right = col.index + 1 >= 0 && col.index + 1 < width ? row[col.index + 1] : 0;
      line[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(left * (128 - col.weight) + right * col.weight);
    }
  };
  std::vector<std::uint16_t> upper, lower;
  int upperRow = 0;
  bool filled = false;
  for (int r = 0; r < outHeight; ++r) {
    const Tap row = rows[static_cast<std::size_t>(r)];
    if (!filled || row.index != upperRow) {
      if (filled && row.index == upperRow + 1) {
        std::swap(upper, lower);
      } else {
        across(row.index, upper);
      }
      across(row.index + 1, lower);
      upperRow = row.index;
      filled = true;
    }
    std::uint8_t* line = out + static_cast<std::ptrdiff_t>(r) * outStride;
    const int down = row.weight, up = 128 - row.weight;
    for (int c = 0; c < outWidth; ++c) {
      line[c] = static_cast<std::uint8_t>((upper[static_cast<std::size_t>(c)] * up + lower[static_cast<std::size_t>(c)] * down) >> 14);
    }
  }
}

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

std::vector<MaskRun> stackRuns(const std::vector<MaskRun>& runs) {
  std::vector<MaskRun> out;
  // The joined runs whose bottom edge the next row of tiles may continue, by their columns.
  std::map<std::pair<int, int>, std::size_t> open;
  for (const MaskRun& r : runs) {
    const auto columns = std::make_pair(r.x, r.width);
    const auto it = open.find(columns);
    if (it != open.end()) {
      MaskRun& above = out[it->second];
      if (above.y + above.height == r.y && above.flat == r.flat) {
        above.height += r.height;
        continue;
      }
    }
    open[columns] = out.size();
    out.push_back(r);
  }
  return out;
}

}  // namespace ui
