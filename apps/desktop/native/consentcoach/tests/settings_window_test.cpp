// The System Settings snapshot's pure steps: which window is the main one, its frame in screen
// coordinates, and which windows lie on it like an attached sheet.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/consentcoach/settings_window.h"
#include "testkit/case_name.h"

namespace consentcoach {
namespace {

using testkit::PrintTo;

TEST(MainWindow, IsTheLargestAbove360By260AndTheEarlierOnATie) {
  EXPECT_EQ(mainWindowIndex({{1, {0, 0, 300, 200}}}), std::nullopt);
  EXPECT_EQ(mainWindowIndex({{1, {0, 0, 360, 900}}, {2, {0, 0, 900, 260}}}), std::nullopt);
  EXPECT_EQ(mainWindowIndex({{1, {0, 0, 400, 300}}, {2, {50, 50, 600, 200}}, {3, {0, 0, 300, 400}}}), 0u);
  EXPECT_EQ(mainWindowIndex({{1, {0, 0, 400, 300}}, {2, {10, 10, 300, 400}}}), 0u);
  EXPECT_EQ(mainWindowIndex({{1, {0, 0, 400, 300}}, {2, {10, 10, 401, 300}}}), 1u);
}

struct FrameCase {
  std::string name;
  base::Rect bounds;
  std::vector<ScreenGeometry> screens;
  base::Rect expected;
};

const FrameCase kFrames[] = {
    // Display bounds in points, as the window list measures.
    {"PlainScreen", {100, 50, 800, 600}, {{{0, 0, 1512, 982}, 2, base::Rect{0, 0, 1512, 982}}}, {100, 332, 800, 600}},
    // A display reporting twice the width of its screen's frame on a 2x screen halves the window.
    {"DoubleWidthDisplayAtScale2",
     {400, 200, 800, 600},
     {{{0, 0, 1512, 982}, 2, base::Rect{0, 0, 3024, 1964}}},
     {200, 582, 400, 300}},
    // The same display on a 1x screen: no scaling.
    {"DoubleWidthDisplayAtScale1",
     {400, 200, 800, 600},
     {{{0, 0, 1512, 982}, 1, base::Rect{0, 0, 3024, 1964}}},
     {400, 182, 800, 600}},
    // The window on the second screen, whose frame lies to the right of the first.
    {"SecondScreen",
     {2000, 100, 600, 400},
     {{{0, 0, 1512, 982}, 2, base::Rect{0, 0, 1512, 982}}, {{1512, -200, 1920, 1080}, 1, base::Rect{1512, 102, 1920, 1080}}},
     {2000, 482, 600, 400}},
    // A screen that names no display is skipped; without any the top of all frames is used.
    {"NoDisplayKnown", {100, 50, 800, 600}, {{{0, 0, 1512, 982}, 2, std::nullopt}}, {100, 332, 800, 600}},
    {"NoScreens", {100, 50, 800, 600}, {}, {100, -650, 800, 600}},
};

class Frame : public testing::TestWithParam<FrameCase> {};

TEST_P(Frame, IsConvertedThroughTheScreenItTouches) {
  EXPECT_EQ(toScreenCoordinates(GetParam().bounds, GetParam().screens), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SettingsWindow, Frame, testing::ValuesIn(kFrames), testkit::CaseName());

struct SheetCase {
  std::string name;
  base::Rect bounds;  // the other window; the main window is 900 × 700 at (100, 100)
  bool candidate;
};

const SheetCase kSheets[] = {
    {"CentredTwentyBelowTheTop", {350, 120, 400, 300}, true},
    {"TwoHundredBelowTheTopPassesTheLimit", {350, 300, 400, 300}, false},
    {"AtTheLimitOf140", {350, 240, 400, 300}, true},
    {"EightAboveTheTop", {350, 92, 400, 300}, true},
    {"TenAboveTheTop", {350, 90, 400, 300}, false},
    {"TooNarrow", {460, 120, 179, 300}, false},
    {"TooLow", {350, 120, 400, 99}, false},
    {"OffCentre", {100, 120, 400, 300}, false},
    {"AsLargeAsTheWindow", {100, 100, 900, 700}, false},
    {"MostlyOutside", {350, 92, 400, 900}, false},
    {"Elsewhere", {1200, 120, 400, 300}, false},
};

class Sheet : public testing::TestWithParam<SheetCase> {};

TEST_P(Sheet, LiesOnTheMainWindowLikeAnAttachedSheet) {
  const ListedWindow main{7, {100, 100, 900, 700}};
  const ListedWindow other{8, GetParam().bounds};
  const auto found = attachedSheetCandidates(main, {main, other});
  EXPECT_EQ(found.contains(8), GetParam().candidate);
  EXPECT_FALSE(found.contains(7));
}

INSTANTIATE_TEST_SUITE_P(SettingsWindow, Sheet, testing::ValuesIn(kSheets), testkit::CaseName());

TEST(SettingsWindow, AnEmptyMainWindowHasNoSheetCandidates) {
  const ListedWindow main{7, {100, 100, 0, 700}};
  EXPECT_TRUE(attachedSheetCandidates(main, {main, {8, {100, 120, 400, 300}}}).empty());
}

}  // namespace
}  // namespace consentcoach
