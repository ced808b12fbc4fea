#include "ui/internal/draw/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {
namespace {

// Box widths whose three passes have the variance of a Gaussian of `sigma`.
std::array<int, 3> boxSizes(double sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3.0 * 3) /
                              (-4.0 * lower - 4));
  std::array<int, 3> sizes{};
  for (int i = 0; i < 3; ++i) sizes[static_cast<std::size_t>(i)] = i < m ? lower : upper;
  return sizes;
}

// Rounded division by a box's width, as a multiplication: exact for every sum a box of up to
// 65535 samples can hold.
class BoxAverage {
 public:
  explicit BoxAverage(int width)
      : half_(static_cast<std::uint32_t>(width / 2)), factor_((std::uint64_t{1} << 40) / static_cast<std::uint64_t>(width) + 1) {}
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum + half_) * factor_) >> 40);
  }

 private:
  std::uint32_t half_;
  std::uint64_t factor_;
};

// One box pass along a line of `count` samples `stride` bytes apart, for each channel.
void boxLine(const std::uint8_t* src, std::uint8_t* dst, int count, int stride, int channels, int radius,
             const BoxAverage& average) {
  for (int c = 0; c < channels; ++c) {
    std::uint32_t sum = 0;
    // Samples outside the line are transparent.
    for (int i = 0; i <= radius && i < count; ++i) sum += src[static_cast<std::ptrdiff_t>(i) * stride + c];
    for (int i = 0; i < count; ++i) {
      dst[static_cast<std::ptrdiff_t>(i) * stride + c] = average(sum);
      const int add = i + radius + 1, drop = i - radius;
      if (add < count) sum += src[static_cast<std::ptrdiff_t>(add) * stride + c];
      if (drop >= 0) sum -= src[static_cast<std::ptrdiff_t>(drop) * stride + c];
    }
  }
}

// The same pass down every column at once, row by row, which keeps to the order the pixels
// lie in memory. `rows` holds the image's rows of `rowBytes`, packed, as they were before.
void boxColumns(std::uint8_t* data, int stride, int rowBytes, int height, int radius, const std::uint8_t* rows,
                std::vector<std::uint32_t>& sums, const BoxAverage& average) {
  const auto bytes = static_cast<std::size_t>(rowBytes);
  auto row = [&](int y) { return rows + static_cast<std::size_t>(y) * bytes; };
  sums.assign(bytes, 0);
  for (int y = 0; y <= radius && y < height; ++y) {
    const std::uint8_t* r = row(y);
    for (std::size_t b = 0; b < bytes; ++b) sums[b] += r[b];
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (std::size_t b = 0; b < bytes; ++b) out[b] = average(sums[b]);
    if (const int add = y + radius + 1; add < height) {
      const std::uint8_t* r = row(add);
      for (std::size_t b = 0; b < bytes; ++b) sums[b] += r[b];
    }
    if (const int drop = y - radius; drop >= 0) {
      const std::uint8_t* r = row(drop);
      for (std::size_t b = 0; b < bytes; ++b) sums[b] -= r[b];
    }
  }
}

}  // namespace

void gaussianBlur(cairo_surface_t* surface, double sigma) {
  if (sigma < 0.2 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  const int channels = format == CAIRO_FORMAT_ARGB32 ? 4 : format == CAIRO_FORMAT_A8 ? 1 : 0;
  if (channels == 0) return;
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  if (!data || width == 0 || height == 0) return;
  const int rowBytes = width * channels;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(rowBytes));
  std::vector<std::uint8_t> before(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
  std::vector<std::uint32_t> sums;
  for (int box : boxSizes(sigma)) {
    const int radius = (box - 1) / 2;
    if (radius <= 0) continue;
    const BoxAverage average(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
      boxLine(row, line.data(), width, channels, channels, radius, average);
      std::copy(line.begin(), line.end(), row);
      std::copy(line.begin(), line.end(), before.begin() + static_cast<std::ptrdiff_t>(y) * rowBytes);
    }
    boxColumns(data, stride, rowBytes, height, radius, before.data(), sums, average);
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace ui
