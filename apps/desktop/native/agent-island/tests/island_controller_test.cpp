// The island controller's panel: the frame it takes for each update, when it takes it around
// the model's change (growing before, shrinking 0.42 s after a collapse), and when it shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/frame_timing.h"
#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/runtime/pointer_hit.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "platform/cursor.h"
#include "platform/virtual_clock.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using platform::Rect;
using testkit::PrintTo;

using testing::notebook;

AgentIslandDisplayState island(std::string mode, bool visible = true) {
  return testing::oneSessionState(std::move(mode), visible);
}

AgentIslandCarrierFrame carrier(double x = 416, double width = 680) {
  return AgentIslandCarrierFrame{x, 0, width, 54, 1, {0, 0, 1512, 982}, std::nullopt};
}

// On the 982-point notebook: the compact island fits the 54-point carrier; the expanded one
// (128 high with an 80-point inset) needs 208 points.
constexpr Rect kCompactFrame{416, 928, 680, 54};
constexpr Rect kExpandedFrame{416, 774, 680, 208};

class IslandControllerFrames : public ::testing::Test {
 protected:
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  void apply(AgentIslandDisplayState state, const AgentIslandCarrierFrame& frame = carrier()) {
    controller.apply(std::move(state), frame, screens);
  }
  Rect panelFrame() const { return controller.panel()->frame(); }
  std::size_t debugEvents() const {
    std::size_t n = 0;
    for (const auto& e : events) n += e["type"] == "debug" ? 1 : 0;
    return n;
  }

  platform::VirtualClock clock_;
  ScreenReading screens{platform::ScreenConfiguration{{notebook()}, 0}, false};
  std::vector<base::Json> events;
  AgentIslandController controller{[this](base::Json e) { events.push_back(std::move(e)); },
                                   {.debugLoggingEnabled = true}};
};

TEST_F(IslandControllerFrames, TheCarrierFrameIsPlacedInScreenSpaceAndShown) {
  ASSERT_NE(controller.panel(), nullptr);
  EXPECT_FALSE(controller.panel()->isVisible());  // hidden until the first visible update
  apply(island("compact"));
  EXPECT_EQ(panelFrame(), kCompactFrame);
  EXPECT_TRUE(controller.panel()->isVisible());
  EXPECT_EQ(controller.lastLayout().width, 264);
  EXPECT_TRUE(controller.lastLayout().hasHardwareNotch);

  apply(island("compact", false));
  EXPECT_FALSE(controller.panel()->isVisible());
}

TEST_F(IslandControllerFrames, AGrowingPanelTakesItsFrameBeforeTheModelChanges) {
  apply(island("compact"));
  std::optional<Rect> frameWhenStateChanged;
  auto watch = controller.model().state.subscribe([&](const auto&) { frameWhenStateChanged = panelFrame(); });
  apply(island("expanded"));
  EXPECT_EQ(frameWhenStateChanged, kExpandedFrame);
}

TEST_F(IslandControllerFrames, ACollapsingPanelShrinksOnly042SecondsAfterTheModel) {
  apply(island("expanded"));
  apply(island("compact"));
  EXPECT_EQ(controller.model().state.get().mode, "compact");  // the content animates at once
  EXPECT_EQ(panelFrame(), kExpandedFrame);
  EXPECT_EQ(controller.pendingCarrierFrame(), kCompactFrame);
  advance(0.41);
  EXPECT_EQ(panelFrame(), kExpandedFrame);
  advance(0.02);
  EXPECT_EQ(panelFrame(), kCompactFrame);
  EXPECT_EQ(controller.pendingCarrierFrame(), std::nullopt);
}

TEST_F(IslandControllerFrames, TheSameUpdateDuringTheDelayLetsItRun) {
  apply(island("expanded"));
  apply(island("compact"));
  advance(0.2);
  apply(island("compact"));
  advance(0.21);
  EXPECT_EQ(panelFrame(), kExpandedFrame);
  advance(0.02);
  EXPECT_EQ(panelFrame(), kCompactFrame);
}

TEST_F(IslandControllerFrames, AnotherCompactFrameDuringTheDelayLandsAtOnce) {
  apply(island("expanded"));
  apply(island("compact"));
  advance(0.1);
  apply(island("compact"), carrier(400, 600));
  EXPECT_EQ(panelFrame(), (Rect{400, 928, 600, 54}));
  advance(1);
  EXPECT_EQ(panelFrame(), (Rect{400, 928, 600, 54}));
}

TEST_F(IslandControllerFrames, ExpandingAgainCancelsTheWaitingShrink) {
  apply(island("expanded"));
  apply(island("compact"));
  advance(0.1);
  apply(island("expanded"));
  EXPECT_EQ(controller.pendingCarrierFrame(), std::nullopt);
  advance(1);
  EXPECT_EQ(panelFrame(), kExpandedFrame);
}

TEST_F(IslandControllerFrames, CollapsingWhileHiddenShrinksAtOnce) {
  apply(island("expanded"));
  apply(island("compact", false));
  EXPECT_EQ(panelFrame(), kCompactFrame);
  EXPECT_FALSE(controller.panel()->isVisible());
}

TEST_F(IslandControllerFrames, ARepeatedUpdateTouchesNothing) {
  apply(island("compact"));
  EXPECT_EQ(debugEvents(), 1u);
  EXPECT_EQ(events.back()["event"], "apply-frame");
  EXPECT_EQ(events.back()["frameX"], 416);
  EXPECT_EQ(events.back()["panelX"], 0);  // where the panel was made
  apply(island("compact"));
  EXPECT_EQ(debugEvents(), 1u);
  EXPECT_EQ(panelFrame(), kCompactFrame);
}

TEST_F(IslandControllerFrames, ClosingHidesThePanelAndDropsTheWaitingShrink) {
  apply(island("expanded"));
  apply(island("compact"));
  controller.close();
  EXPECT_FALSE(controller.panel()->isVisible());
  EXPECT_FALSE(controller.model().mascotAnimationsActive.get());
  advance(1);
  EXPECT_EQ(panelFrame(), kExpandedFrame);
}

std::vector<base::Json> ofType(const std::vector<base::Json>& events, const std::string& type) {
  std::vector<base::Json> out;
  for (const auto& e : events) {
    if (e["type"] == type) out.push_back(e);
  }
  return out;
}

TEST_F(IslandControllerFrames, HoverIsEvaluatedAtMostOnceIn0016SecondsUnlessForced) {
  apply(island("compact"));
  advance(0.05);
  events.clear();
  controller.pointerMoved({756, 970});  // the menu-bar zone
  advance(0.01);
  controller.pointerMoved({756, 500});  // 0.01 s later: not looked at
  ASSERT_EQ(ofType(events, "hover").size(), 1u);
  EXPECT_EQ(ofType(events, "hover")[0], (base::Json{{"type", "hover"}, {"menuBar", true}, {"panel", false}}));
  advance(0.01);
  controller.pointerMoved({756, 500});
  ASSERT_EQ(ofType(events, "hover").size(), 2u);
  EXPECT_EQ(ofType(events, "hover")[1]["menuBar"], false);
  // A click is forced: looked at however soon.
  controller.pointerPressed({756, 970}, false, true);
  EXPECT_EQ(ofType(events, "hover").size(), 3u);
  EXPECT_TRUE(controller.model().locallyHovered.get());
}

TEST_F(IslandControllerFrames, ARightClickUpdatesHoverButStartsNoPress) {
  apply(island("compact"));
  advance(0.05);
  controller.pointerPressed({756, 970}, false, true);
  EXPECT_FALSE(controller.pendingMoveInteraction());
  EXPECT_FALSE(controller.dragInteraction());
  controller.pointerPressed({756, 970}, true, true);
  ASSERT_TRUE(controller.pendingMoveInteraction());
  EXPECT_EQ(controller.pendingMoveInteraction()->mode, PanelDragMode::move);
  EXPECT_TRUE(controller.interactionPollerRunning());
  // Pending, the press reports no hover, and no drag is active yet.
  EXPECT_FALSE(controller.model().locallyHovered.get());
  EXPECT_FALSE(controller.model().layoutDragActive.get());
}

TEST_F(IslandControllerFrames, AResizeCancelsTheWaitingShrinkAndDefersUpdatesUntilItEnds) {
  apply(island("expanded"));
  apply(island("compact"));
  ASSERT_TRUE(controller.pendingCarrierFrame());
  // 5 points inside the right end of the compact island (its outline reaches 891).
  controller.pointerPressed({886, 970}, true, true);
  ASSERT_TRUE(controller.dragInteraction());
  EXPECT_EQ(controller.dragInteraction()->mode, PanelDragMode::resizeRight);
  EXPECT_FALSE(controller.pendingCarrierFrame());
  EXPECT_TRUE(controller.model().layoutDragActive.get());
  EXPECT_EQ(controller.model().layoutDragMode.get(), "resize-right");
  ASSERT_EQ(ofType(events, "drag").size(), 1u);
  EXPECT_EQ(ofType(events, "drag")[0], (base::Json{{"type", "drag"}, {"active", true}, {"mode", "resize-right"}}));

  // An update meanwhile waits, and says so in a debug event.
  apply(island("expanded"));
  EXPECT_EQ(events.back()["event"], "apply-during-drag");
  EXPECT_EQ(controller.model().state.get().mode, "compact");
  // Released without moving: the panel was never changed, so no layout is reported, and the
  // waiting update lands.
  controller.pointerReleased({886, 970});
  EXPECT_FALSE(controller.dragInteraction());
  EXPECT_EQ(ofType(events, "drag").back(), (base::Json{{"type", "drag"}, {"active", false}}));
  EXPECT_TRUE(ofType(events, "layout").empty());
  EXPECT_EQ(controller.model().state.get().mode, "expanded");
  EXPECT_FALSE(controller.model().layoutDragActive.get());
}

// An update during a press or a drag says, in a debug event, where the panel stands then (its
// frame and the content width the rules give it) against where the press started; it carries
// no pointer point. Both start on the notch-centred compact island (264 wide, a 20-point inset).
struct DeferralCase {
  std::string name;
  std::optional<platform::Point> draggedTo;  // none: the press is still pending
  base::Json event;
};

class DeferralDebug : public ::testing::TestWithParam<DeferralCase> {};

TEST_P(DeferralDebug, DescribesThePanelWhereTheUpdateWaits) {
  const auto& c = GetParam();
  platform::VirtualClock clock;
  ScreenReading screens{platform::ScreenConfiguration{{notebook()}, 0}, false};
  std::vector<base::Json> events;
  AgentIslandController controller([&](base::Json e) { events.push_back(std::move(e)); }, {.debugLoggingEnabled = true});
  controller.apply(island("compact"), carrier(), screens);
  ASSERT_TRUE(clock.advance(platform::seconds(1)));
  controller.pointerPressed({756, 970}, true, true);  // the menu-bar zone
  if (c.draggedTo) controller.pointerDragged(*c.draggedTo);
  events.clear();
  controller.apply(island("expanded"), carrier(), screens);
  ASSERT_EQ(events.size(), 2u);  // the update's own debug event, then the deferral
  EXPECT_EQ(events[1], c.event);
  EXPECT_EQ(controller.model().state.get().mode, "compact");
  // The waiting update lands at the release.
  controller.pointerReleased(c.draggedTo.value_or(platform::Point{756, 970}));
  EXPECT_EQ(controller.model().state.get().mode, "expanded");
}

base::Json deferral(const char* name, double left, double width, double contentWidth) {
  const double centre = left + width / 2;
  return base::Json{{"type", "debug"},   {"event", name},         {"mode", "move"},
                    {"centerX", centre}, {"startCenterX", 756},   {"centerDelta", centre - 756},
                    {"frameX", left},    {"left", left},          {"right", left + width},
                    {"width", width},    {"height", 54},          {"contentWidth", contentWidth}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeferralDebug,
    ::testing::Values(
        // Still pending: the panel keeps the host's 680-point carrier, 640 of content.
        DeferralCase{"PendingMove", std::nullopt, deferral("apply-during-pending-move", 416, 680, 640)},
        // Moved 100 points right, off the notch: the panel is the island's own carrier.
        DeferralCase{"Drag", platform::Point{856, 970}, deferral("apply-during-drag", 704, 304, 264)}),
    testkit::CaseName());

// A resize cursor that something else replaced within the same turn of the main queue is shown
// again after it, for as long as the resize keeps it pushed; a reinforcement queued before the
// resize ended, or by a controller since gone, changes nothing.
TEST(DragCursor, TheResizeCursorIsShownAgainAfterAnotherCursorReplacedIt) {
  namespace cursor = platform::cursor;
  const auto resize = cursor::standardCursor(cursor::StandardCursor::resizeLeftRight);
  const auto arrow = cursor::standardCursor(cursor::StandardCursor::arrow);
  platform::VirtualClock clock;
  ScreenReading screens{platform::ScreenConfiguration{{notebook()}, 0}, false};
  auto controller = std::make_unique<AgentIslandController>([](base::Json) {});
  controller->apply(island("compact"), carrier(), screens);
  ASSERT_TRUE(clock.advance(platform::seconds(1)));

  controller->pointerPressed({886, 970}, true, true);  // the right edge: the resize starts
  ASSERT_TRUE(controller->dragInteraction());
  EXPECT_EQ(cursor::currentSystemCursor(), resize);
  cursor::setCursor(arrow);
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  EXPECT_EQ(cursor::currentSystemCursor(), resize);

  controller->pointerDragged({900, 970});  // each step reinforces again
  cursor::setCursor(arrow);
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  EXPECT_EQ(cursor::currentSystemCursor(), resize);

  // Released in the same turn as a step: the step's reinforcement finds nothing pushed.
  controller->pointerDragged({910, 970});
  controller->pointerReleased({910, 970});
  ASSERT_FALSE(controller->dragInteraction());
  cursor::setCursor(arrow);
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  EXPECT_EQ(cursor::currentSystemCursor(), arrow);

  // Gone before its reinforcement runs: the queued block finds no controller.
  controller->pointerPressed({controller->panel()->frame().maxX() - 25, 970}, true, true);
  ASSERT_TRUE(controller->dragInteraction());
  controller.reset();
  cursor::setCursor(arrow);
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  EXPECT_EQ(cursor::currentSystemCursor(), arrow);
}

// ---- The timing rule on its own

struct TimingCase {
  std::string name;
  FrameTimingInputs in;
  FrameTimingPlan plan;
};

constexpr Rect kSmall{100, 900, 600, 54};
constexpr Rect kLarge{80, 700, 640, 254};

class FrameTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FrameTiming, GrowsBeforeAndShrinksAfter) {
  const auto& c = GetParam();
  const auto plan = planFrameTiming(c.in);
  EXPECT_EQ(plan.setBeforeUpdate, c.plan.setBeforeUpdate);
  EXPECT_EQ(plan.shrinkLater, c.plan.shrinkLater);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTiming,
    ::testing::Values(
        TimingCase{"FirstFrameLandsAfterTheUpdate", {kSmall, {0, 0, 680, 54}, std::nullopt, true, false, false}, {false, false}},
        TimingCase{"ExpandingGrowsFirst", {kLarge, kSmall, kSmall, true, false, true}, {true, false}},
        TimingCase{"ALargerCarrierGrowsFirst", {kLarge, kSmall, kSmall, true, false, false}, {true, false}},
        TimingCase{"CollapsingShrinksLater", {kSmall, kLarge, kLarge, true, true, false}, {false, true}},
        TimingCase{"CollapsingHiddenLandsAfterTheUpdate", {kSmall, kLarge, kLarge, false, true, false}, {false, false}},
        TimingCase{"ANarrowerCompactFrameLandsAfterTheUpdate", {kSmall, kLarge, kLarge, true, false, false}, {false, false}},
        TimingCase{"AnUnchangedFrameIsLeftAlone", {kLarge, kLarge, kLarge, true, false, true}, {false, false}},
        TimingCase{"HalfAPointShortStillCovers", {{80.4, 700, 639.2, 253.6}, kLarge, kSmall, true, false, false}, {true, false}}),
    testkit::CaseName());

// ---- Zones of the island under a point (the screens' space, y up)

AgentIslandLayout hitLayout(bool expanded) {
  AgentIslandLayout l;
  l.expanded = expanded;
  l.width = expanded ? 440 : 210;
  l.height = expanded ? 200 : 32;
  l.menuBarZoneHeight = expanded ? 37 : 32;
  l.topExtension = expanded ? 14 : 3;
  return l;
}

// Both panels hang from the top of a 982-point screen, centred on x 756. The compact hit
// rectangle spans x 648...864 and y 950...982; the expanded one x 522...990 and y 782...982.
PointerHitInputs compactAtTop() { return {true, hitLayout(false), {0, 928, 1512, 54}, 982}; }
PointerHitInputs expandedAtTop() { return {true, hitLayout(true), {0, 700, 1512, 282}, 982}; }

struct HitCase {
  std::string name;
  PointerHitInputs in;
  platform::Point at;
  PanelPointerHit hit;
};

class PointerHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(PointerHit, NamesTheZoneUnderThePoint) {
  const auto& c = GetParam();
  EXPECT_EQ(hitTestInteraction(c.in, c.at), c.hit);
}

PointerHitInputs hidden() {
  auto in = compactAtTop();
  in.shown = false;
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerHit,
    ::testing::Values(HitCase{"TwoAboveTheScreenTopIsMenuBar", compactAtTop(), {701, 984}, PanelPointerHit::menuBar},
                      HitCase{"ThreeAboveTheScreenTopIsOutside", compactAtTop(), {701, 985}, PanelPointerHit::outside},
                      HitCase{"AboveTheIslandNeverResizes", compactAtTop(), {660, 983}, PanelPointerHit::outside},
                      HitCase{"TenInsideTheLeftEnd", compactAtTop(), {658, 960}, PanelPointerHit::leftEdge},
                      HitCase{"SixOutsideTheLeftEnd", compactAtTop(), {642, 960}, PanelPointerHit::leftEdge},
                      HitCase{"NineOutsideTheLeftEnd", compactAtTop(), {639, 960}, PanelPointerHit::outside},
                      HitCase{"FiveInsideTheRightEnd", compactAtTop(), {859, 960}, PanelPointerHit::rightEdge},
                      HitCase{"TheWholeCompactIslandIsMenuBar", compactAtTop(), {756, 951}, PanelPointerHit::menuBar},
                      HitCase{"BelowTheIslandIsOutside", compactAtTop(), {756, 949}, PanelPointerHit::outside},
                      HitCase{"ExpandedZoneIsMenuBar", expandedAtTop(), {756, 962}, PanelPointerHit::menuBar},
                      HitCase{"ExpandedBelowTheZoneIsPanel", expandedAtTop(), {756, 922}, PanelPointerHit::panel},
                      HitCase{"FourteenInInTheTopBandResizes", expandedAtTop(), {536, 962}, PanelPointerHit::leftEdge},
                      HitCase{"FourteenInBelowTheBandIsPanel", expandedAtTop(), {536, 922}, PanelPointerHit::panel},
                      HitCase{"NothingHitsAHiddenIsland", hidden(), {756, 960}, PanelPointerHit::outside}),
    testkit::CaseName());

TEST_F(IslandControllerFrames, ContainsOnlyWhatItsShownIslandCovers) {
  EXPECT_FALSE(controller.contains({756, 970}));  // nothing shown yet
  apply(island("compact"));
  EXPECT_TRUE(controller.contains({756, 970}));
  EXPECT_FALSE(controller.contains({756, 900}));
  apply(island("compact", false));
  EXPECT_FALSE(controller.contains({756, 970}));
}

}  // namespace
}  // namespace notchbar
