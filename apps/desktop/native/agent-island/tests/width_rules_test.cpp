// The width and centre rules of a moved or resized island, on a 1512-point notebook screen
// with a 200-point notch unless a case says otherwise.

#include "apps/desktop/native/agent-island/runtime/width_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"

namespace notchbar::width_rules_test {
namespace {

using testing::notchedMetrics;

AgentIslandScreenMetrics plainMetrics(double width = 1512) {
  AgentIslandScreenMetrics m = notchedMetrics(200, width);
  m.hasNotch = false;
  m.notchWidth = defaultNotchWidth(width);
  return m;
}

struct Fixture {
  AgentIslandScreenMetrics metrics = notchedMetrics();
  AgentIslandDisplayState state = AgentIslandDisplayState::empty();
  std::optional<platform::Rect> screen = platform::Rect{0, 0, 1512, 982};
  bool systemIsland = false;
  bool notchLayout = true;
  WidthRuleContext context() const { return {screen, systemIsland, &metrics, &state, notchLayout}; }
};

PanelDragInteraction resizeFrom(double centre, bool expanded = false, PanelDragMode mode = PanelDragMode::resizeRight) {
  PanelDragInteraction i;
  i.mode = mode;
  i.startFrame = {centre - 150, 928, 300, 54};
  i.startLayout.expanded = expanded;
  return i;
}

TEST(WidthRules, MaximumWidthIsBoundedByTheScreenAndAroundAFixedCentreByTheNearerEdge) {
  Fixture f;
  EXPECT_EQ(maximumContentWidth(f.context(), std::nullopt), 920);  // min(1512 - 112, 920)
  EXPECT_EQ(maximumContentWidth(f.context(), 300), 440);            // 2 × 300 - 160
  EXPECT_EQ(maximumContentWidth(f.context(), 1500), 1);             // no room: never below 1
  f.screen = platform::Rect{0, 0, 600, 400};
  EXPECT_EQ(maximumContentWidth(f.context(), std::nullopt), 488);
  f.screen.reset();
  EXPECT_EQ(maximumContentWidth(f.context(), 300), 920);
}

TEST(WidthRules, ContentWidthIsClampedBetweenTheLayoutMinimumAndTheScreen) {
  struct Case {
    const char* name;
    double width;
    bool expanded;
    std::optional<double> centre;
    bool notched;
    double expected;
  };
  const Case cases[] = {
      {"expanded below the minimum", 200, true, std::nullopt, true, 360},
      {"expanded above the maximum", 2000, true, std::nullopt, true, 920},
      {"expanded around the notch keeps its sides", 380, true, 756, true, 428},  // 2 × 96 + 200 + 36
      {"expanded off the notch", 380, true, 600, true, 380},
      {"compact without a notch", 40, false, 756, false, 80},
      {"compact on the notch hides behind it", 150, false, 756, true, 200},
      {"compact on the notch opens to the usable width", 250, false, 756, true, 264},
      {"compact on the notch wider than usable stays", 400, false, 756, true, 400},
      {"compact near an edge", 700, false, 300, false, 440},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.metrics = c.notched ? notchedMetrics() : plainMetrics();
    EXPECT_EQ(constrainedContentWidth(f.context(), c.width, c.expanded, c.centre), c.expected) << c.name;
  }
}

TEST(WidthRules, CentresKeepTheCarrierOnTheScreenAndSnapToItsMiddle) {
  Fixture f;
  const auto c = f.context();
  EXPECT_EQ(constrainedCenterX(c, 50, 360), 260);    // half of 360 + 160
  EXPECT_EQ(constrainedCenterX(c, 1500, 360), 1252);
  EXPECT_EQ(constrainedCenterX(c, 50, 1400), 756);   // carrier wider than the screen: centred
  EXPECT_EQ(snappedConstrainedCenterX(c, 756 + 25, 360), 756);
  EXPECT_EQ(snappedConstrainedCenterX(c, 756 - 30, 360), 756);
  EXPECT_EQ(snappedConstrainedCenterX(c, 756 + 35, 360), 791);
  f.systemIsland = true;
  EXPECT_EQ(snappedConstrainedCenterX(f.context(), 756 + 25, 360), 781);
  f.screen.reset();
  EXPECT_EQ(constrainedCenterX(f.context(), 50, 360), 50);
  EXPECT_EQ(snappedConstrainedCenterX(f.context(), 760, 360), 760);
}

TEST(WidthRules, ACompactIslandOnTheNotchSnapsBetweenHiddenAndBasicWithinTolerance) {
  Fixture f;  // no sessions: basic = 200 + 64
  struct Case {
    double width;
    CompactWidthSnapMode expected;
  };
  const Case cases[] = {{198.4, CompactWidthSnapMode::free},  {198.5, CompactWidthSnapMode::hidden},
                        {201.5, CompactWidthSnapMode::hidden}, {201.6, CompactWidthSnapMode::free},
                        {230, CompactWidthSnapMode::free},     {262.5, CompactWidthSnapMode::basic},
                        {265.5, CompactWidthSnapMode::basic},  {265.6, CompactWidthSnapMode::free}};
  for (const auto& c : cases) {
    EXPECT_EQ(compactWidthSnapMode(f.context(), c.width, resizeFrom(756)), c.expected) << c.width;
  }
  // A move, a press that started expanded, or a centre off the notch never snaps.
  EXPECT_EQ(compactWidthSnapMode(f.context(), 200, resizeFrom(756, false, PanelDragMode::move)), CompactWidthSnapMode::free);
  EXPECT_EQ(compactWidthSnapMode(f.context(), 200, resizeFrom(756, true)), CompactWidthSnapMode::free);
  EXPECT_EQ(compactWidthSnapMode(f.context(), 200, resizeFrom(759)), CompactWidthSnapMode::free);

  // A screen so narrow that the open width is within 8 points of the notch only hides.
  Fixture narrow;
  narrow.metrics = notchedMetrics(200, 360);
  narrow.screen = platform::Rect{0, 0, 360, 982};
  for (double w : {120.0, 200.0, 264.0}) {
    EXPECT_EQ(compactWidthSnapMode(narrow.context(), w, resizeFrom(180)), CompactWidthSnapMode::hidden) << w;
  }
}

TEST(WidthRules, TheLayoutPreferenceReportsTheCentreRatioAndTheBadgeFreeDefaultWidth) {
  Fixture f;
  // One attention and one running session: a three-run pill 30 points wide, so the default
  // compact width beside the notch is 200 + 2 × (30 + 9) = 278, and 264 without the pill.
  f.state = testing::oneSessionState("compact");
  f.state.pillSnapshot.attentionCount = 1;
  f.state.pillSnapshot.runningSessionCount = 1;
  EXPECT_EQ(compactBadgeWidth(f.context()), 30);
  const platform::Rect onNotch{756 - 159, 928, 318, 54};
  auto pref = layoutPreference(f.context(), onNotch, 278, false, true);
  ASSERT_TRUE(pref);
  EXPECT_EQ(pref->centerRatio, 0.5);
  EXPECT_EQ(pref->contentWidth, 264);
  EXPECT_EQ(layoutPreference(f.context(), onNotch, 300, false, true)->contentWidth, 300);
  // Expanded widths are reported as constrained, never substituted.
  EXPECT_EQ(layoutPreference(f.context(), onNotch, 278, true, true)->contentWidth, 360);

  // The ratio is bounded to 0...1, and snaps to the middle only when asked.
  EXPECT_EQ(layoutPreference(f.context(), {-900, 928, 400, 54}, 240, false, false)->centerRatio, 0);
  EXPECT_EQ(layoutPreference(f.context(), {1700, 928, 400, 54}, 240, false, false)->centerRatio, 1);
  EXPECT_EQ(layoutPreference(f.context(), {576, 928, 400, 54}, 240, false, false)->centerRatio, 776.0 / 1512);
  EXPECT_EQ(layoutPreference(f.context(), {576, 928, 400, 54}, 240, false, true)->centerRatio, 0.5);

  f.screen.reset();
  EXPECT_FALSE(layoutPreference(f.context(), onNotch, 278, false, true));
  f.screen = platform::Rect{0, 0, 0, 982};
  EXPECT_FALSE(layoutPreference(f.context(), onNotch, 278, false, true));
}

}  // namespace
}  // namespace notchbar::width_rules_test
