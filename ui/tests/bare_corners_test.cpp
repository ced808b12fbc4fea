#include <gtest/gtest.h>

#include <string>

#include "testkit/bench/bare_drawing.h"
#include "ui/internal/node.h"
#include "ui/path.h"

namespace testkit::bench {
namespace {

// The bare side fills the same outlines as the kit: its continuous corners follow the kit's
// corner rule, so a pair's rounded cards cover the same pixels on both sides.
struct Box {
  std::string name;
  double x, y, w, h, radius;
};

class ContinuousCorners : public ::testing::TestWithParam<Box> {};

graphics::SurfacePtr coverage(const auto& addPath) {
  graphics::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, 200, 120));
  const graphics::CairoPtr cr(cairo_create(mask.get()));
  cairo_scale(cr.get(), 2, 2);
  addPath(cr.get());
  cairo_fill(cr.get());
  cairo_surface_flush(mask.get());
  return mask;
}

TEST_P(ContinuousCorners, FillTheKitsOutline) {
  const Box& b = GetParam();
  const graphics::SurfacePtr bare = coverage([&](cairo_t* cr) { continuousRoundedRect(cr, b.x, b.y, b.w, b.h, b.radius); });
  const graphics::SurfacePtr kit = coverage([&](cairo_t* cr) {
    ui::Path path;
    path.addRoundedRect({b.x, b.y, b.w, b.h}, b.radius, true);
    ui::appendPath(cr, path);
  });
  const int stride = cairo_image_surface_get_stride(bare.get());
  const unsigned char* a = cairo_image_surface_get_data(bare.get());
  const unsigned char* k = cairo_image_surface_get_data(kit.get());
  int largest = 0;
  for (int i = 0; i < stride * 120; ++i) largest = std::max(largest, std::abs(int{a[i]} - int{k[i]}));
  EXPECT_LE(largest, 1);
}

INSTANTIATE_TEST_SUITE_P(BareDrawing, ContinuousCorners,
                         ::testing::Values(Box{"Card", 4, 4, 90, 40, 12}, Box{"SmallRadius", 10.5, 6.25, 60, 30, 3},
                                           Box{"RadiusPastHalfTheShortSide", 2, 2, 80, 20, 16},
                                           Box{"NoRadius", 3, 3, 40, 40, 0}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace testkit::bench
