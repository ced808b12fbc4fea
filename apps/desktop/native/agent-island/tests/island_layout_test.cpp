// The island's geometry rules: the worked examples of widths, snapping, heights, outline and
// shadow values, and the pill badge whose width widens a compact island around a notch.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/layout/pill_badge_metrics.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using testkit::PrintTo;

using testing::notchedMetrics;

AgentIslandPillSnapshot pill(std::int64_t attention, std::int64_t pending, std::int64_t running,
                             std::int64_t sessions = 1) {
  auto p = AgentIslandPillSnapshot::empty();
  p.attentionCount = attention;
  p.pendingInteractionCount = pending;
  p.runningSessionCount = running;
  p.sessionCount = sessions;
  return p;
}

AgentIslandSession session(std::string id, bool permission = false) {
  AgentIslandSession s;
  s.sessionId = std::move(id);
  s.phase = "running";
  if (permission) s.permissionAction = AgentIslandPermissionAction{};
  return s;
}

AgentIslandDisplayState stateWith(std::string mode, std::int64_t total, AgentIslandPillSnapshot snapshot = pill(0, 0, 1)) {
  auto s = AgentIslandDisplayState::empty();
  s.mode = std::move(mode);
  s.totalCount = total;
  for (std::int64_t i = 0; i < total; ++i) s.sessions.push_back(session("s" + std::to_string(i)));
  s.pillSnapshot = snapshot;
  return s;
}

struct LayoutCall {
  AgentIslandDisplayState state = AgentIslandDisplayState::empty();
  double available = 680;
  bool hovered = false;
  double baseline = 32;
  AgentIslandScreenMetrics metrics = notchedMetrics();
  bool notchLayout = true;
  std::optional<double> preferred;

  AgentIslandLayout run() const {
    return AgentIslandLayout::compute(
        {state, available, hovered, baseline, metrics, notchLayout, preferred});
  }
};

// ---- Widths

struct WidthCase {
  std::string name;
  LayoutCall call;
  double width;
};

LayoutCall expandedCall(std::int64_t total, double available, std::optional<double> preferred = std::nullopt) {
  LayoutCall c;
  c.state = stateWith("expanded", total);
  c.available = available;
  c.preferred = preferred;
  return c;
}

LayoutCall compactCall(std::int64_t total, bool notchLayout, std::optional<double> preferred = std::nullopt,
                       double available = 680, AgentIslandPillSnapshot snapshot = pill(0, 0, 1)) {
  LayoutCall c;
  c.state = stateWith("compact", total, snapshot);
  c.notchLayout = notchLayout;
  c.preferred = preferred;
  c.available = available;
  return c;
}

LayoutCall withReminder(LayoutCall c) {
  c.state.compactReminder = AgentIslandCompactReminder{"completed", 0};
  return c;
}

class LayoutWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(LayoutWidth, FollowsTheWidthRules) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(c.call.run().width, c.width);
}

// The screen is 1,512 points wide: the assumed notch is 211.68 wherever the switch is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutWidth,
    ::testing::Values(
        WidthCase{"ExpandedWithoutSessionsIs340", expandedCall(0, 1000), 340},
        WidthCase{"ExpandedWithSessionsIs440", expandedCall(3, 1000), 440},
        WidthCase{"ExpandedWithoutSessionsFitsTheCarrier", expandedCall(0, 400), 240},
        WidthCase{"ExpandedWithSessionsFitsTheCarrier", expandedCall(3, 400), 240},
        WidthCase{"ExpandedPreferredBeyondTheCarrierFitsIt", expandedCall(3, 1000, 2000), 840},
        WidthCase{"ExpandedPreferredIsAtMost920", expandedCall(3, 1200, 2000), 920},
        WidthCase{"ExpandedPreferredIsAtLeast360", expandedCall(3, 1000, 100), 360},
        WidthCase{"ExpandedInNoRoomIsOnePoint", expandedCall(3, 150), 1},
        WidthCase{"CompactWithoutNotchOrSessionsIsTheAssumedNotch", compactCall(0, false), 211.68},
        WidthCase{"CompactWithoutNotchWithSessionsKeeps88Beside", compactCall(1, false), 299.68},
        WidthCase{"CompactAroundNotchWithBadgeKeepsItOnBothSides",
                  compactCall(1, true, std::nullopt, 680, pill(3, 1, 2)), 278},
        WidthCase{"CompactAroundNotchWithoutSessionsKeeps64", compactCall(0, true), 264},
        WidthCase{"CompactSnapsDownToTheNotchInTheLowerBand", compactCall(0, true, 230), 200},
        WidthCase{"CompactSnapsUpToTheUsableWidthInTheUpperBand", compactCall(0, true, 240), 264},
        WidthCase{"CompactAboveTheBandKeepsThePreferredWidth", compactCall(0, true, 300), 300},
        WidthCase{"CompactWithinEightOfTheNotchAlwaysHides", compactCall(0, true, 205, 245), 200},
        WidthCase{"CompactWithoutNotchTakesAtLeast80", compactCall(0, false, 20), 80},
        WidthCase{"CompactInNoRoomIsOnePoint", compactCall(1, true, std::nullopt, 30), 1},
        WidthCase{"ReminderWithoutNotchWidensToItsBadge",
                  withReminder(compactCall(0, false, 80, 680, pill(128, 0, 64))), 18 + 14 + 22 + 51},
        WidthCase{"ReminderWithoutNotchStaysInsideTheCarrier",
                  withReminder(compactCall(0, false, 80, 100, pill(128, 0, 64))), 60},
        WidthCase{"ReminderAroundNotchKeepsTheBadgeBeside",
                  withReminder(compactCall(1, true, 205, 680, pill(3, 1, 2))), 278}),
    testkit::CaseName());

TEST(LayoutSnapping, NoRoomBesideTheNotchHidesWhateverWasWanted) {
  const auto m = notchedMetrics();
  for (double desired : {0.0, 204.0, 500.0}) {
    EXPECT_EQ(AgentIslandLayout::snappedCompactHardwareWidth(desired, 205, 205, false, m), 200) << desired;
  }
  // Without a notch there is nothing to snap to.
  auto plain = m;
  plain.hasNotch = false;
  EXPECT_EQ(AgentIslandLayout::snappedCompactHardwareWidth(230, 231, 640, false, plain), 231);
}

TEST(LayoutSnapping, TheUpperBandOpensWithRoomForTheBadge) {
  // Badge 30: 200 + 2 × (30 + 9) = 278.
  EXPECT_EQ(AgentIslandLayout::snappedCompactHardwareWidth(250, 250, 640, true, notchedMetrics(), 30), 278);
  EXPECT_EQ(AgentIslandLayout::snappedCompactHardwareWidth(250, 250, 270, true, notchedMetrics(), 30), 270);
}

TEST(LayoutWidthLimits, ResizesStopAtTheNotchOrTheMinimum) {
  auto plain = notchedMetrics();
  plain.hasNotch = false;
  EXPECT_EQ(AgentIslandLayout::minContentWidth(true, notchedMetrics()), 2 * 96 + 200 + 36);
  EXPECT_EQ(AgentIslandLayout::minContentWidth(true, notchedMetrics(50)), 360);
  EXPECT_EQ(AgentIslandLayout::minContentWidth(true, plain), 360);
  EXPECT_EQ(AgentIslandLayout::minContentWidth(false, notchedMetrics()), 200);
  EXPECT_EQ(AgentIslandLayout::minContentWidth(false, notchedMetrics(0)), 1);
  EXPECT_EQ(AgentIslandLayout::minContentWidth(false, plain), 80);
  EXPECT_EQ(AgentIslandLayout::hardwareNotchBadgeSideWidth(30), 39);
}

// ---- Heights

struct HeightCase {
  std::string name;
  bool expanded;
  std::int64_t total;
  double measured;
  std::string surface;
  bool permission;
  double baseline;
  double height;
};

class LayoutHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(LayoutHeight, FollowsTheHeightRules) {
  const auto& c = GetParam();
  auto state = stateWith(c.expanded ? "expanded" : "compact", 0);
  state.totalCount = c.total;
  state.measuredContentHeight = c.measured;
  state.displaySurface = c.surface;
  if (c.total > 0) state.sessions.push_back(session("s0", c.permission));
  EXPECT_DOUBLE_EQ(AgentIslandLayout::computeHeight(state, c.expanded, c.baseline), c.height);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutHeight,
    ::testing::Values(HeightCase{"CompactIsTheBaseline", false, 3, 300, "sessionList", true, 37, 37},
                      HeightCase{"CompactIsAtLeast8", false, 1, 0, "", false, 0, 8},
                      HeightCase{"NoSessionsIgnoreTheMeasuredHeight", true, 0, 400, "", false, 32, 154},
                      HeightCase{"MeasuredIsAtLeast118", true, 1, 100, "", false, 32, 118},
                      HeightCase{"MeasuredGains8RoundedUp", true, 1, 300.2, "", false, 32, 309},
                      HeightCase{"MeasuredIsAtMost560", true, 1, 600, "", false, 32, 560},
                      HeightCase{"ListOfThreeRows", true, 3, 0, "sessionList", false, 32, 270},
                      HeightCase{"ListSizesForFiveRowsAtMost", true, 7, 0, "sessionList", false, 32, 410},
                      HeightCase{"ListOfOneIsASingleCard", true, 1, 0, "sessionList", false, 32, 128},
                      HeightCase{"ListSurfaceIsCaseSensitive", true, 4, 0, "SessionList", false, 32, 128},
                      HeightCase{"PermissionPromptCard", true, 1, 0, "", true, 32, 164},
                      HeightCase{"NaNMeasuredCountsAsNone", true, 1, kNaN, "", true, 32, 164}),
    testkit::CaseName());

// ---- Outline, shadow, zone, notch

TEST(LayoutChrome, OutlineFollowsNotchStatusWhileWidthFollowsMode) {
  LayoutCall c = compactCall(1, true);
  c.state.notchStatus = "expanded";
  const auto l = c.run();
  EXPECT_FALSE(l.expanded);
  EXPECT_EQ(l.carrierInset, 20);
  EXPECT_EQ(std::pair(l.topExtension, l.bottomRadius), std::pair(14.0, 24.0));

  LayoutCall e = expandedCall(1, 1000);
  e.state.notchStatus = "closed";
  const auto x = e.run();
  EXPECT_TRUE(x.expanded);
  EXPECT_EQ(x.carrierInset, 80);
  EXPECT_EQ(std::pair(x.topExtension, x.bottomRadius), std::pair(3.0, 12.0));
}

TEST(LayoutChrome, ShadowShowsOnlyWhileHoveredOrAskedFor) {
  LayoutCall c = compactCall(1, true);
  c.state.notchStatus = "peek";
  auto l = c.run();
  EXPECT_EQ(l.shadowRadius, 7);
  EXPECT_EQ(l.shadowY, 2);
  EXPECT_EQ(l.shadowOpacity, 0);
  c.hovered = true;
  EXPECT_EQ(c.run().shadowOpacity, 0.46);
  c.hovered = false;
  c.state.shadowVisible = true;
  c.state.notchStatus = "closed";
  l = c.run();
  EXPECT_EQ(std::tuple(l.shadowRadius, l.shadowY, l.shadowOpacity), std::tuple(6.0, 0.0, 0.7));
}

TEST(LayoutChrome, MenuBarZoneIsAtLeast8) {
  LayoutCall c = compactCall(1, true);
  c.baseline = 3;
  const auto l = c.run();
  EXPECT_EQ(l.menuBarZoneHeight, 8);
  EXPECT_EQ(l.height, 8);
}

TEST(LayoutChrome, SwitchingTheNotchLayoutOffAssumesANotchFromTheScreenWidth) {
  LayoutCall c = compactCall(1, false);
  const auto l = c.run();
  EXPECT_FALSE(l.hasHardwareNotch);
  EXPECT_DOUBLE_EQ(l.notchWidth, 211.68);
  c.notchLayout = true;
  EXPECT_TRUE(c.run().hasHardwareNotch);
  EXPECT_EQ(c.run().notchWidth, 200);
}

TEST(LayoutChrome, ACompactIslandWithinAPointOfTheNotchHidesBehindIt) {
  AgentIslandLayout l{.width = 201, .expanded = false, .hasHardwareNotch = true, .notchWidth = 200};
  EXPECT_TRUE(l.hardwareNotchHidden());
  l.width = 201.5;
  EXPECT_FALSE(l.hardwareNotchHidden());
  l.width = 150;
  l.expanded = true;
  EXPECT_FALSE(l.hardwareNotchHidden());
  l.expanded = false;
  l.hasHardwareNotch = false;
  EXPECT_FALSE(l.hardwareNotchHidden());
}

TEST(LayoutEquality, EveryFieldCountsAndNaNIsNeverEqual) {
  const auto a = compactCall(1, true).run();
  auto b = a;
  EXPECT_EQ(a, b);
  b.hasHardwareNotch = !a.hasHardwareNotch;
  EXPECT_NE(a, b);
  b = a;
  b.shadowY = kNaN;
  auto c = b;
  EXPECT_NE(b, c);
  b = a;
  b.shadowY = -0.0;
  EXPECT_EQ(a.shadowY, 0);
  EXPECT_EQ(a, b);
}

// ---- Pill badge

struct PillCase {
  std::string name;
  AgentIslandPillSnapshot snapshot;
  std::vector<PillBadge::Run> runs;
  double compactWidth;
  double width;
};

const ui::Color kTeal = ui::Color::rgb(0.0, 0.851, 0.773);
const ui::Color kGreen = ui::Color::rgb(0.133, 0.773, 0.369);
const ui::Color kOrange = ui::Color::rgb(1.0, 0.4, 0.0);

class PillBadgeRuns : public ::testing::TestWithParam<PillCase> {};

TEST_P(PillBadgeRuns, ShowTheCountsThatMatterAndSizeThePill) {
  const auto& c = GetParam();
  EXPECT_EQ(PillBadge::runs(c.snapshot), c.runs);
  EXPECT_EQ(PillBadge::intrinsicWidth(c.snapshot, true), c.compactWidth);
  EXPECT_EQ(PillBadge::intrinsicWidth(c.snapshot, false), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PillBadgeRuns,
    ::testing::Values(
        PillCase{"NothingShowsOne", pill(0, 0, 0, 0), {{"1", ui::Color::white(1, 0.92)}}, 22, 24},
        PillCase{"NegativeCountsAreNone", pill(-2, 0, -1, -5), {{"1", ui::Color::white(1, 0.92)}}, 22, 24},
        PillCase{"SessionsWithoutRunningOrAttention", pill(0, 0, 0, 4), {{"4", ui::Color::white(1, 0.92)}}, 22, 24},
        PillCase{"PendingAttentionIsTeal", pill(3, 1, 2),
                 {{"3", kTeal}, {"\u00B7", ui::Color::white(1, 0.42)}, {"2", kOrange}}, 30, 34},
        PillCase{"UnreadAttentionIsGreen", pill(2, 0, 0), {{"2", kGreen}}, 22, 24},
        PillCase{"RunningAloneIsOrange", pill(0, 0, 12), {{"12", kOrange}}, 22, 24},
        PillCase{"LongCountsOutgrowTheMinimum", pill(128, 0, 64),
                 {{"128", kGreen}, {"\u00B7", ui::Color::white(1, 0.42)}, {"64", kOrange}}, 51, 51}),
    testkit::CaseName());

TEST(PillBadgeMetrics, CompactIsSmallerTextAndNarrowerMinimum) {
  const auto two = pill(3, 0, 2);
  EXPECT_EQ(PillBadge::metrics(two, true), (PillBadge::Metrics{{"3", "\u00B7", "2"}, 30, 10}));
  EXPECT_EQ(PillBadge::metrics(two, false), (PillBadge::Metrics{{"3", "\u00B7", "2"}, 34, 11}));
  EXPECT_EQ(PillBadge::metrics(pill(0, 0, 1), true), (PillBadge::Metrics{{"1"}, 22, 10}));
  EXPECT_EQ(PillBadge::metrics(pill(0, 0, 1), false), (PillBadge::Metrics{{"1"}, 24, 11}));
}

}  // namespace
}  // namespace notchbar
