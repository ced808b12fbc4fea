#include "testkit/bench/frame_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "testkit/temp_dir.h"

namespace testkit::bench {
namespace {

// A 10 by 10 frame of one opaque grey, with the pixels listed set apart from it.
struct Spot {
  int x = 0, y = 0, levels = 0;  // how far its channels stand from the grey
};

graphics::SurfacePtr frame(const std::vector<Spot>& spots = {}, int width = 10, int height = 10) {
  graphics::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = data + y * stride + 4 * x;
      p[0] = p[1] = p[2] = 100;
      p[3] = 255;
    }
  }
  for (const Spot& spot : spots) {
    unsigned char* p = data + spot.y * stride + 4 * spot.x;
    p[0] = p[1] = p[2] = static_cast<unsigned char>(100 + spot.levels);
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

struct Case {
  std::string name;
  Tolerance tolerance;
  std::vector<Spot> apart;  // the bare frame's pixels that stand apart from the kit's
  bool agree;
};

class Verdicts : public ::testing::TestWithParam<Case> {};

TEST_P(Verdicts, AFrameAgreesWhenNoMoreOfItThanAllowedStandsApart) {
  const Case& c = GetParam();
  FrameCheck check("pair", c.tolerance);
  check.compare("moment", frame().get(), frame(c.apart).get());
  EXPECT_EQ(check.verdict(std::nullopt), c.agree);
}

INSTANTIATE_TEST_SUITE_P(
    FrameCheck, Verdicts,
    ::testing::Values(Case{"Identical", {.levels = 0, .share = 0}, {}, true},
                      Case{"OnePixelWithinTheLevels", {.levels = 8, .share = 0}, {{3, 3, 8}}, true},
                      Case{"OnePixelBeyondTheLevels", {.levels = 8, .share = 0}, {{3, 3, 9}}, false},
                      Case{"OnePixelInAHundredWhereOneIsAllowed", {.levels = 8, .share = 0.01}, {{3, 3, 50}}, true},
                      Case{"TwoPixelsInAHundredWhereOneIsAllowed",
                           {.levels = 8, .share = 0.01},
                           {{3, 3, 50}, {4, 3, 50}},
                           false}),
    [](const auto& param) { return param.param.name; });

TEST(FrameCheck, FramesOfDifferentSizesNeverAgree) {
  FrameCheck check("pair", {.levels = 255, .share = 1});
  check.compare("moment", frame().get(), frame({}, 10, 11).get());
  EXPECT_FALSE(check.verdict(std::nullopt));
}

TEST(FrameCheck, OneMomentApartFailsTheWholeCheck) {
  FrameCheck check("pair", {.levels = 8, .share = 0});
  check.compare("first", frame().get(), frame().get());
  check.compare("second", frame().get(), frame({{5, 5, 40}}).get());
  check.compare("third", frame().get(), frame().get());
  EXPECT_FALSE(check.verdict(std::nullopt));
}

// The frames written are those of the moment farthest apart, not the last one compared.
TEST(FrameCheck, WritesTheFramesOfTheMomentFarthestApart) {
  const TempDir dir;
  FrameCheck check("pair", {.levels = 8, .share = 0.5});
  check.compare("near", frame().get(), frame({{1, 1, 20}}).get());
  check.compare("far", frame().get(), frame({{1, 1, 30}, {2, 2, 30}}).get());
  check.compare("nearer", frame().get(), frame().get());
  ASSERT_TRUE(check.verdict(dir.path()));
  for (const char* side : {"pair-kit.png", "pair-apart.png"}) EXPECT_TRUE(std::filesystem::exists(dir.file(side))) << side;
  const graphics::SurfacePtr bare(cairo_image_surface_create_from_png(dir.file("pair-bare.png").c_str()));
  ASSERT_EQ(cairo_surface_status(bare.get()), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(bare.get());
  const int stride = cairo_image_surface_get_stride(bare.get());
  EXPECT_EQ(data[2 * stride + 4 * 2], 130) << "the bare frame written is the far moment's";
}

}  // namespace
}  // namespace testkit::bench
