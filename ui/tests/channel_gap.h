#pragma once
// How far apart two drawings of one picture are: the largest difference of one channel of one
// pixel, 0 to 255. Drawing through a layer or in another order may round a level or two apart;
// a real fault shows far more.

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/render.h"

namespace ui {

inline int channelGap(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  return most;
}

// 256 for frames of different sizes.
inline int largestChannelGap(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, channelGap(a[i], b[i]));
  return most;
}

inline int largestChannelGap(const Bitmap& a, const Bitmap& b) {
  if (a.width != b.width || a.height != b.height) return 256;
  return largestChannelGap(a.pixels, b.pixels);
}

// The pixels of an image surface drawn into, row after row, without the stride's padding.
inline std::vector<std::uint32_t> pixelsOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    out.insert(out.end(), row, row + w);
  }
  return out;
}

// An image surface drawn into, against a bitmap; 256 for frames of different sizes.
inline int largestChannelGap(cairo_surface_t* surface, const Bitmap& b) {
  cairo_surface_flush(surface);
  if (cairo_image_surface_get_width(surface) != b.width || cairo_image_surface_get_height(surface) != b.height)
    return 256;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int most = 0;
  for (int y = 0; y < b.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < b.width; ++x)
      most = std::max(most, channelGap(row[x], b.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                                                        static_cast<std::size_t>(x)]));
  }
  return most;
}

}  // namespace ui
