#include "apps/desktop/native/framecast/frame_sizing.h"

#include <gtest/gtest.h>

#include "testkit/case_name.h"

namespace framecast {
namespace {

using testkit::PrintTo;

// A 14-inch notebook: 1512 x 982 points, 3024 x 1964 pixels.
const DisplayGeometry kRetina{1512, 982, PixelSize{3024, 1964}};

CaptureOptions longForm(std::uint64_t maxDim) {
  CaptureOptions options;
  options.cursorOverlay = true;
  options.maxDim = maxDim;
  return options;
}

struct SizingCase {
  const char* name;
  CaptureOptions options;
  DisplayGeometry display;
  double limit;
  PixelSize output;
  double windowScale;
};

class FrameSizingTable : public testing::TestWithParam<SizingCase> {};

TEST_P(FrameSizingTable, GivesTheFrameSize) {
  const auto& c = GetParam();
  const auto sizing = computeFrameSizing(c.options, c.display);
  EXPECT_DOUBLE_EQ(sizing.limit, c.limit);
  EXPECT_EQ(sizing.output, c.output);
  EXPECT_DOUBLE_EQ(sizing.windowScale, c.windowScale);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameSizingTable,
    testing::Values(
        // The worked examples.
        SizingCase{"LongFormPointSize", longForm(0), kRetina, 4096, {1512, 982}, 1},
        SizingCase{"MaxDimRaisesTowardsPixels", longForm(2000), kRetina, 2000, {2000, 1298}, 2},
        SizingCase{"MaxDimBeyondPixels", longForm(8192), kRetina, 8192, {3024, 1964}, 2},
        SizingCase{"ShortForm", CaptureOptions{}, kRetina, 1280, {1280, 831}, 1},
        // A maxDim below the point size changes nothing but the window scale.
        SizingCase{"MaxDimBelowPointSize", longForm(800), kRetina, 1512, {1512, 982}, 2},
        // A mode that is not larger in both directions is not used.
        SizingCase{"ModeNotLarger", longForm(2000), DisplayGeometry{1512, 982, PixelSize{1512, 1964}}, 2000,
                   {1512, 982}, 2},
        SizingCase{"ModeUnreadable", longForm(2000), DisplayGeometry{1512, 982, std::nullopt}, 2000, {1512, 982}, 1},
        SizingCase{"TinyDisplayKeepsOnePixel", CaptureOptions{}, DisplayGeometry{100000, 1, std::nullopt}, 1280,
                   {1280, 1}, 1}),
    [](const testing::TestParamInfo<SizingCase>& param) { return std::string(param.param.name); });

TEST(WindowCaptureSize, FollowsTheBackingScaleOnlyWhenMaxDimIsGiven) {
  const auto withMaxDim = computeFrameSizing(longForm(2000), kRetina);
  EXPECT_EQ(windowCaptureSize(700, 500, withMaxDim), (PixelSize{1400, 1000}));
  const auto without = computeFrameSizing(longForm(0), kRetina);
  EXPECT_EQ(windowCaptureSize(700, 500, without), (PixelSize{700, 500}));
}

TEST(WindowCaptureSize, BringsTheLongerSideWithinTheLimitWithEvenSides) {
  const auto shortForm = computeFrameSizing(CaptureOptions{}, kRetina);
  // 2561 x 1001 scaled by 1280 / 2561: 1280 x 500.3, both even.
  EXPECT_EQ(windowCaptureSize(2561, 1001, shortForm), (PixelSize{1280, 500}));
  EXPECT_EQ(windowCaptureSize(701, 333, shortForm), (PixelSize{700, 332}));
  // A side that would be below 3 pixels is taken as 2.
  EXPECT_EQ(windowCaptureSize(1, 1, shortForm), (PixelSize{2, 2}));
  EXPECT_EQ(windowCaptureSize(1280, 2, shortForm), (PixelSize{1280, 2}));
}

}  // namespace
}  // namespace framecast
