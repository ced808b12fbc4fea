#include "ui/blur.h"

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

// One box pass along a line of `count` samples `stride` bytes apart, for each channel.
void boxLine(const std::uint8_t* src, std::uint8_t* dst, int count, int stride, int channels, int radius) {
  const int width = 2 * radius + 1;
  for (int c = 0; c < channels; ++c) {
    int sum = 0;
    // Samples outside the line are transparent.
    for (int i = 0; i <= radius && i < count; ++i) sum += src[static_cast<std::ptrdiff_t>(i) * stride + c];
    for (int i = 0; i < count; ++i) {
      dst[static_cast<std::ptrdiff_t>(i) * stride + c] = static_cast<std::uint8_t>((sum + width / 2) / width);
      const int add = i + radius + 1, drop = i - radius;
      if (add < count) sum += src[static_cast<std::ptrdiff_t>(add) * stride + c];
      if (drop >= 0) sum -= src[static_cast<std::ptrdiff_t>(drop) * stride + c];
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
  std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(width * channels, height * channels)));
  for (int box : boxSizes(sigma)) {
    const int radius = (box - 1) / 2;
    if (radius <= 0) continue;
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
      boxLine(row, line.data(), width, channels, channels, radius);
      std::copy(line.begin(), line.begin() + width * channels, row);
    }
    std::vector<std::uint8_t> column(static_cast<std::size_t>(height * channels));
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y)
        for (int c = 0; c < channels; ++c)
          column[static_cast<std::size_t>(y * channels + c)] = data[static_cast<std::ptrdiff_t>(y) * stride + x * channels + c];
      boxLine(column.data(), line.data(), height, channels, channels, radius);
      for (int y = 0; y < height; ++y)
        for (int c = 0; c < channels; ++c)
          data[static_cast<std::ptrdiff_t>(y) * stride + x * channels + c] = line[static_cast<std::size_t>(y * channels + c)];
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace ui
