// The tracking pass's decisions: sheet detection with and without an accessibility answer, and
// where the card and the arrow go.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/consentcoach/layout.h"
#include "apps/desktop/native/consentcoach/tracking.h"
#include "testkit/case_name.h"

namespace consentcoach {
namespace {

using testkit::PrintTo;

SystemSettingsWindowInfo snapshot(std::optional<bool> ax, std::set<WindowNumber> all, std::set<WindowNumber> sheets = {}) {
  SystemSettingsWindowInfo info;
  info.frame = {100, 100, 900, 700};
  info.windowNumber = 1;
  info.axHasModalSheet = ax;
  info.layerZeroWindowIDs = std::move(all);
  info.attachedSheetCandidateWindowIDs = std::move(sheets);
  return info;
}

TEST(SheetTracker, TheAccessibilityAnswerDecidesAndTeachesTheBaseline) {
  SheetTracker t;
  EXPECT_TRUE(t.update(snapshot(true, {1, 2}, {2}), false, Presentation::drag, false));
  EXPECT_EQ(t.modalWindows(), (std::set<WindowNumber>{2}));
  EXPECT_EQ(t.knownWindows(), (std::set<WindowNumber>{1}));
  EXPECT_FALSE(t.update(snapshot(false, {1, 3}), true, Presentation::drag, false));
  EXPECT_TRUE(t.modalWindows().empty());
  EXPECT_EQ(t.knownWindows(), (std::set<WindowNumber>{1, 3}));
}

TEST(SheetTracker, WithoutAnAnswerANewSheetLikeWindowCountsOnlyUnderTheArrowGuide) {
  SheetTracker t;
  // The first pass only takes the baseline, whatever lies there.
  EXPECT_FALSE(t.update(snapshot(std::nullopt, {1, 5}, {5}), false, Presentation::switchGuide, false));
  EXPECT_EQ(t.knownWindows(), (std::set<WindowNumber>{1, 5}));
  // A window of the baseline is no sheet; a new one is, but not during the drag step.
  EXPECT_FALSE(t.update(snapshot(std::nullopt, {1, 5}, {5}), false, Presentation::switchGuide, false));
  EXPECT_FALSE(t.update(snapshot(std::nullopt, {1, 5, 6}, {5, 6}), false, Presentation::drag, false));
  EXPECT_EQ(t.knownWindows(), (std::set<WindowNumber>{1, 5, 6}));
  EXPECT_TRUE(t.update(snapshot(std::nullopt, {1, 5, 7}, {5, 7}), false, Presentation::switchGuide, false));
  EXPECT_EQ(t.modalWindows(), (std::set<WindowNumber>{7}));
  // While the guide hides for it, it stays a sheet until it goes.
  EXPECT_TRUE(t.update(snapshot(std::nullopt, {1, 5, 7}, {5, 7}), true, Presentation::switchGuide, false));
  EXPECT_FALSE(t.update(snapshot(std::nullopt, {1, 5}, {5}), true, Presentation::switchGuide, false));
}

TEST(SheetTracker, ADragNeverCountsANewWindowAsASheet) {
  SheetTracker t;
  t.update(snapshot(std::nullopt, {1}), false, Presentation::switchGuide, false);
  EXPECT_FALSE(t.update(snapshot(std::nullopt, {1, 9}, {9}), false, Presentation::switchGuide, true));
  EXPECT_TRUE(t.knownWindows().contains(9));
}

TEST(SheetTracker, WithoutAnAnswerAModalWithNoWindowOfItsOwnKeepsTheGuideHidden) {
  SheetTracker t;
  t.update(snapshot(true, {1}, {}), false, Presentation::switchGuide, false);
  // Accessibility reported a modal window that has no window in the list; with the answer
  // gone, nothing in the list can show that it closed, so the guide stays hidden.
  EXPECT_TRUE(t.update(snapshot(std::nullopt, {1}), true, Presentation::switchGuide, false));
  EXPECT_TRUE(t.update(snapshot(std::nullopt, {1}), true, Presentation::switchGuide, false));
}

TEST(SheetTracker, ClearingForgetsTheBaseline) {
  SheetTracker t;
  t.update(snapshot(false, {1, 2}), false, Presentation::drag, false);
  t.clear();
  EXPECT_FALSE(t.baselineEstablished());
  EXPECT_TRUE(t.knownWindows().empty());
}

TEST(Placement, TheCardSitsOnTheWindowsRightEdgeCentredOnIt) {
  EXPECT_EQ(cardOrigin({100, 100, 900, 700}), (base::Point{500, 362}));
}

struct ArrowCase {
  std::string name;
  base::Point target;
  std::optional<base::Size> reported;
  base::Point expected;
};

// System Settings at (100, 100), 600 × 400: its top edge at y = 500.
const ArrowCase kArrows[] = {
    {"PointsUnscaled", {300, 150}, std::nullopt, {100 + 300 - 224, 500 - 150 - 22}},
    {"PixelsOfATwiceLargerWindowAreHalved", {600, 300}, base::Size{1200, 800}, {100 + 300 - 224, 500 - 150 - 22}},
    {"ASizeUpTo125PercentIsPoints", {300, 150}, base::Size{720, 480}, {100 + 300 - 224, 500 - 150 - 22}},
    {"EachAxisOnItsOwn", {600, 150}, base::Size{1200, 400}, {100 + 300 - 224, 500 - 150 - 22}},
};

class Arrow : public testing::TestWithParam<ArrowCase> {};

TEST_P(Arrow, StandsLeftOfTheSwitchCentredOnIt) {
  EXPECT_EQ(arrowOrigin({100, 100, 600, 400}, GetParam().target, GetParam().reported), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Placement, Arrow, testing::ValuesIn(kArrows), testkit::CaseName());

TEST(Placement, ClampingKeepsThePanelInTheVisibleFrameOfTheWindowsScreen) {
  const std::vector<ScreenArea> screens{{{0, 0, 1512, 982}, {0, 74, 1512, 870}},
                                        {{1512, 0, 1920, 1080}, {1512, 0, 1920, 1055}}};
  // Beyond the right edge: moved left so the 500-point host view ends at the visible edge.
  EXPECT_EQ(clampToScreen({1200, 300}, kHostSize, {900, 200, 600, 400}, screens), (base::Point{1012, 300}));
  // Below the dock and above the menu bar.
  EXPECT_EQ(clampToScreen({10, 20}, kHostSize, {0, 0, 600, 400}, screens), (base::Point{10, 74}));
  EXPECT_EQ(clampToScreen({10, 900}, kHostSize, {0, 0, 600, 400}, screens), (base::Point{10, 944 - 226}));
  // The first screen the window touches counts.
  EXPECT_EQ(clampToScreen({3400, 10}, kSwitchGuideSize, {1600, 100, 600, 400}, screens),
            (base::Point{3432 - 196, 10}));
  // On no screen: unchanged.
  EXPECT_EQ(clampToScreen({-900, -900}, kHostSize, {-3000, -3000, 600, 400}, screens), (base::Point{-900, -900}));
}

}  // namespace
}  // namespace consentcoach
