#include "apps/desktop/native/framecast/capture_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/case_name.h"

namespace framecast {
namespace {

using testkit::PrintTo;

using Args = std::vector<std::string>;

std::optional<CaptureOptions> parse(const Args& args) { return parseCaptureArguments(args); }

Args longForm(std::string mode, std::string fps, std::string quality, std::string maxDim, std::string maxBytes) {
  return {"1", std::move(mode), std::move(fps), std::move(quality), std::move(maxDim), std::move(maxBytes)};
}

TEST(CaptureOptions, ShortFormTakesTheFixedSettings) {
  const auto options = parse({"7"});
  ASSERT_TRUE(options);
  CaptureOptions expected;
  expected.displayId = 7;
  EXPECT_EQ(*options, expected);
  EXPECT_FALSE(options->cursorOverlay);
  EXPECT_EQ(options->fps, 15);
  EXPECT_DOUBLE_EQ(options->quality, 0.55);
  EXPECT_EQ(options->maxDim, 0u);
  EXPECT_EQ(options->maxBytes, 180'000u);
}

TEST(CaptureOptions, ShortFormSecondArgumentIsTheExclusionList) {
  EXPECT_EQ(parse({"1", "12,34"})->excludeIds, "12,34");
  // An empty list is no list: the plain display source.
  EXPECT_EQ(parse({"1", ""})->excludeIds, "");
}

TEST(CaptureOptions, LongFormReadsEveryField) {
  const auto options = parse({"3", "cursor-overlay-demand", "60", "0.8", "2000", "250000", "window:42"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->displayId, 3u);
  EXPECT_TRUE(options->cursorOverlay);
  EXPECT_TRUE(options->onDemand);
  EXPECT_EQ(options->fps, 60);
  EXPECT_DOUBLE_EQ(options->quality, 0.8);
  EXPECT_EQ(options->maxDim, 2000u);
  EXPECT_EQ(options->maxBytes, 250'000u);
  EXPECT_EQ(options->windowId, 42u);
  EXPECT_EQ(options->excludeIds, "");

  const auto overlay = parse({"3", "cursor-overlay", "30", "0.5", "0", "100000", "5,6"});
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->onDemand);
  EXPECT_EQ(overlay->windowId, 0u);
  EXPECT_EQ(overlay->excludeIds, "5,6");
}

TEST(CaptureOptions, OnlyTheExactTextSixtySelectsSixtyFramesPerSecond) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"60", 60}, {"060", 30}, {"60.0", 30}, {"120", 30}, {"15", 30}, {"", 30}};
  for (const auto& [text, fps] : cases) {
    const auto options = parse(longForm("cursor-overlay", text, "0.5", "0", "100000"));
    ASSERT_TRUE(options) << text;
    EXPECT_EQ(options->fps, fps) << text;
  }
}

struct Refusal {
  const char* name;
  Args args;
};

class CaptureOptionsRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CaptureOptionsRefusal, IsRefused) { EXPECT_FALSE(parse(GetParam().args)) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureOptionsRefusal,
    testing::Values(
        Refusal{"NoArguments", {}}, Refusal{"ThreeArguments", {"1", "2", "3"}},
        Refusal{"SixWithUnknownMode", longForm("overlay", "30", "0.5", "0", "100000")},
        Refusal{"EightArguments", {"1", "cursor-overlay", "30", "0.5", "0", "100000", "", "x"}},
        Refusal{"WindowTargetInShortForm", {"1", "window:42"}},
        Refusal{"WindowPrefixAlone", {"1", "cursor-overlay", "30", "0.5", "0", "100000", "window:"}},
        Refusal{"WindowZero", {"1", "cursor-overlay", "30", "0.5", "0", "100000", "window:0"}},
        Refusal{"WindowBeyond32Bits", {"1", "cursor-overlay", "30", "0.5", "0", "100000", "window:4294967296"}},
        Refusal{"WindowTrailingLetters", {"1", "cursor-overlay", "30", "0.5", "0", "100000", "window:12a"}},
        Refusal{"QualityBelowRange", longForm("cursor-overlay", "30", "0.09", "0", "100000")},
        Refusal{"QualityAboveRange", longForm("cursor-overlay", "30", "1.01", "0", "100000")},
        Refusal{"QualityNotANumber", longForm("cursor-overlay", "30", "high", "0", "100000")},
        Refusal{"MaxDimNegative", longForm("cursor-overlay", "30", "0.5", "-1", "100000")},
        Refusal{"MaxDimAboveRange", longForm("cursor-overlay", "30", "0.5", "8193", "100000")},
        Refusal{"MaxBytesBelowRange", longForm("cursor-overlay", "30", "0.5", "0", "99999")},
        Refusal{"MaxBytesAboveRange", longForm("cursor-overlay", "30", "0.5", "0", "4000001")},
        Refusal{"MaxBytesNotANumber", longForm("cursor-overlay", "30", "0.5", "0", "many")},
        Refusal{"DisplayEmpty", {""}}, Refusal{"DisplayTrailingLetters", {"1x"}},
        Refusal{"DisplayBeyond32Bits", {"4294967296"}}, Refusal{"DisplayNegative", {"-1"}}),
    [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST(CaptureOptions, RangeEndsAreAccepted) {
  const std::vector<Args> accepted = {
      longForm("cursor-overlay", "30", "0.1", "0", "100000"),
      longForm("cursor-overlay", "30", "1", "8192", "4000000"),
      // Trailing text after a number is ignored in the numeric fields.
      longForm("cursor-overlay", "30", "0.5x", "100px", "100000 bytes"),
      {"1", "cursor-overlay", "30", "0.5", "0", "100000", "window:4294967295"},
      {"4294967295"},
  };
  for (const auto& args : accepted) EXPECT_TRUE(parse(args)) << testing::PrintToString(args);
}

}  // namespace
}  // namespace framecast
