// The blur's box passes against the plain definition: each sample becomes the rounded mean of
// the samples within the box's radius along the line, those beyond the image counting as 0.

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ui/internal/draw/blur.h"
#include "graphics/gobject_handles.h"

namespace ui {
namespace {

// The three box radii for `sigma`: odd widths whose passes together have the Gaussian's variance.
std::vector<int> radiiFor(double sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3.0 * 3) / (-4.0 * lower - 4));
  std::vector<int> radii;
  for (int i = 0; i < 3; ++i) radii.push_back(((i < m ? lower : upper) - 1) / 2);
  return radii;
}

std::vector<std::uint8_t> referenceBlur(std::vector<std::uint8_t> px, int w, int h, int channels, double sigma) {
  auto at = [&](const std::vector<std::uint8_t>& v, int x, int y, int c) -> int {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return v[static_cast<std::size_t>((y * w + x) * channels + c)];
  };
  for (int r : radiiFor(sigma)) {
    if (r <= 0) continue;
    const int width = 2 * r + 1;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<std::uint8_t> out(px.size());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < channels; ++c) {
            int sum = 0;
            for (int k = -r; k <= r; ++k) sum += pass == 0 ? at(px, x + k, y, c) : at(px, x, y + k, c);
            out[static_cast<std::size_t>((y * w + x) * channels + c)] = static_cast<std::uint8_t>((sum + width / 2) / width);
          }
      px = std::move(out);
    }
  }
  return px;
}

TEST(GaussianBlur, MatchesTheBoxPassesByDefinition) {
  struct Case {
    cairo_format_t format;
    int width, height;
    double sigma;
  };
  const Case cases[] = {{CAIRO_FORMAT_A8, 37, 23, 1.5}, {CAIRO_FORMAT_A8, 20, 61, 6},
                        {CAIRO_FORMAT_ARGB32, 29, 17, 2.5}, {CAIRO_FORMAT_ARGB32, 9, 40, 9}};
  for (const Case& c : cases) {
    const int channels = c.format == CAIRO_FORMAT_A8 ? 1 : 4;
    graphics::SurfacePtr s(cairo_image_surface_create(c.format, c.width, c.height));
    const int stride = cairo_image_surface_get_stride(s.get());
    std::uint8_t* data = cairo_image_surface_get_data(s.get());
    std::vector<std::uint8_t> packed;
    std::uint32_t seed = 12345;
    for (int y = 0; y < c.height; ++y)
      for (int b = 0; b < c.width * channels; ++b) {
        seed = seed * 1103515245 + 12345;
        const auto v = static_cast<std::uint8_t>((seed >> 16) % 4 == 0 ? 255 : (seed >> 8) & 0xff);
        data[y * stride + b] = v;
        packed.push_back(v);
      }
    cairo_surface_mark_dirty(s.get());
    gaussianBlur(s.get(), c.sigma);
    const auto want = referenceBlur(packed, c.width, c.height, channels, c.sigma);
    int mismatches = 0;
    for (int y = 0; y < c.height; ++y)
      for (int b = 0; b < c.width * channels; ++b)
        if (data[y * stride + b] != want[static_cast<std::size_t>(y * c.width * channels + b)]) ++mismatches;
    EXPECT_EQ(mismatches, 0) << c.width << "x" << c.height << " sigma " << c.sigma;
  }
}

}  // namespace
}  // namespace ui
