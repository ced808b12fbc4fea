// The island's root view: where it draws the island in its panel, what a tap asks for, what
// hover it reports, and the resize hot zones of the tracking over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/content/expanded_content_height.h"
#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "apps/desktop/native/agent-island/views/root_view.h"
#include "apps/desktop/native/agent-island/views/tracking_layer.h"
#include "testkit/case_name.h"
#include "ui/tests/host_fixture.h"

namespace notchbar {
namespace {

using testkit::PrintTo;
using ui::PointerPhase;
using ui::Rect;
using ui::testing::frameOf;

AgentIslandDisplayState withSession(std::string mode) { return testing::oneSessionState(std::move(mode)); }

class RootView : public ui::testing::HostTest {
 protected:
  RootView() {
    model.screenMetrics.set(testing::notchedMetrics());
    model.notchBaselineHeight.set(32);
    model.hardwareNotchLayoutEnabled.set(true);
  }

  void showPanel(double width = 680, double height = 300) {
    auto onHover = [this](bool menuBar, bool panel) {
      model.locallyHovered.set(menuBar || panel);
      events.push_back(base::Json{{"type", "hover"}, {"menuBar", menuBar}, {"panel", panel}});
    };
    show(agentIslandRootView(model, onHover, clicks),
         {width, height});
    settle();
  }

  // The frame of the island's outline fill.
  Rect outline() {
    auto shapes = ui::testing::findAll(dump(), [](const base::Json& n) { return n.value("shape", "") == "NotchShape"; });
    return shapes.empty() ? Rect{} : frameOf(shapes.front());
  }

  void click(ui::Point p) {
    host().pointer({PointerPhase::down, p});
    host().pointer({PointerPhase::up, p});
  }
  void move(ui::Point p) { host().pointer({PointerPhase::moved, p}); }

  std::vector<base::Json> ofType(const std::string& type) const {
    std::vector<base::Json> out;
    for (const auto& e : events) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }

  AgentIslandModel model;
  std::vector<base::Json> events;
  IslandClickDecision clicks{[this](base::Json e) { events.push_back(std::move(e)); }};
};

TEST_F(RootView, DrawsTheIslandCentredAtThePanelTopFromTheSharedLayout) {
  model.state.set(withSession("compact"));
  showPanel();
  // 200-point notch and one session: 200 + 64 wide (the 22-point badge needs less), 32 high.
  EXPECT_EQ(outline(), (Rect{(680 - 264) / 2.0, 0, 264, 32}));
  EXPECT_EQ(layoutFromModel(model, 680).width, 264);

  model.state.set(withSession("expanded"));
  settle();
  advance(2);  // the open spring settles
  EXPECT_EQ(outline(), (Rect{(680 - 440) / 2.0, 0, 440, 128}));
}

TEST_F(RootView, GeometryFollowsADragAtOnceAndSnapsWithTheQuickSpring) {
  model.state.set(withSession("compact"));
  showPanel();
  // During a drag without a snap, the island follows at once.
  model.layoutDragActive.set(true);
  model.preferredContentWidth.set(400);
  settle();
  EXPECT_EQ(outline().width, 400);

  // A snap springs quickly (response 0.18): past half way after 0.05 s.
  model.layoutSnapAnimating.set(true);
  model.preferredContentWidth.set(300);
  settle();
  EXPECT_EQ(outline().width, 400);
  advance(0.05);
  EXPECT_LT(outline().width, 350);
  advance(1);
  EXPECT_EQ(outline().width, 300);

  // Without a drag the open spring (response 0.42) has not gone a third of the way by then.
  model.layoutSnapAnimating.set(false);
  model.layoutDragActive.set(false);
  settle();
  model.preferredContentWidth.set(500);
  settle();
  advance(0.05);
  EXPECT_LT(outline().width, 300 + 200 / 3.0);
  advance(2);
  EXPECT_EQ(outline().width, 500);
}

// What the island shows and at which geometry, as the root view draws it.
TEST_F(RootView, ShowsTheContentTheStateAsksForAtItsGeometry) {
  struct Case {
    const char* name;
    AgentIslandDisplayState state;
    const char* content;
    Rect outline;
  };
  auto noSessions = [](std::string mode) {
    auto s = AgentIslandDisplayState::empty();
    s.mode = std::move(mode);
    return s;
  };
  const Case cases[] = {
      {"compact session", withSession("compact"), "compact", {208, 0, 264, 32}},
      {"expanded session", withSession("expanded"), "expanded", {120, 0, 440, 128}},
      // Without a current session the idle view shows, at the expanded geometry when expanded.
      {"expanded idle", noSessions("expanded"), "idle", {170, 0, 340, 154}},
      {"compact idle", noSessions("compact"), "idle", {208, 0, 264, 32}},
  };
  model.state.set(cases[0].state);
  showPanel();
  for (const auto& c : cases) {
    model.state.set(c.state);
    settle();
    advance(2);  // the open spring settles
    EXPECT_EQ(outline(), c.outline) << c.name;
    const auto shown = ui::testing::findAll(dump(), [](const base::Json& n) {
      if (n.value("kind", "") != "id") return false;
      const std::string key = n.value("key", "");
      return key == "idle" || key == "expanded" || key == "compact";
    });
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0]["key"], c.content) << c.name;
  }
}

TEST_F(RootView, AResizeDragShowsItsCursorEverywhereAndAMoveKeepsTheEdgeCursors) {
  model.state.set(withSession("compact"));
  showPanel();
  const Rect island = outline();
  const ui::Point edge{island.minX() + 5, 10};
  const ui::Point middle{island.midX(), 10};
  const ui::Point away{20, 200};
  const auto resize = platform::cursor::StandardCursor::resizeLeftRight;
  using Cursor = std::optional<platform::cursor::StandardCursor>;
  struct Case {
    bool dragActive;
    std::optional<std::string> mode;
    Cursor atEdge, atMiddle, away;
  };
  for (const Case& c : {Case{false, std::nullopt, resize, std::nullopt, std::nullopt},
                        Case{true, "move", resize, std::nullopt, std::nullopt},
                        Case{true, "resize-right", resize, resize, resize},
                        Case{true, "resize-left", resize, resize, resize}}) {
    model.layoutDragActive.set(c.dragActive);
    model.layoutDragMode.set(c.mode);
    settle();
    const std::string name = c.mode.value_or("no drag");
    EXPECT_EQ(host().cursorAt(edge), c.atEdge) << name;
    EXPECT_EQ(host().cursorAt(middle), c.atMiddle) << name;
    EXPECT_EQ(host().cursorAt(away), c.away) << name;
  }
}

TEST_F(RootView, AHiddenStateKeepsTheTreeButShowsNothing) {
  auto hidden = withSession("compact");
  hidden.visible = false;
  model.state.set(hidden);
  showPanel();
  EXPECT_EQ(outline().width, 264);
  const auto faded = ui::testing::findAll(dump(), [](const base::Json& n) { return n["kind"] == "opacity"; });
  ASSERT_EQ(faded.size(), 1u);
  EXPECT_EQ(faded[0]["opacity"], 0);
  EXPECT_FALSE(ui::testing::findAll(faded[0], [](const base::Json& n) { return n.value("shape", "") == "NotchShape"; }).empty());
}

TEST_F(RootView, ATapOnACompactOrIdleIslandAsksToExpandOnce) {
  for (auto state : {withSession("compact"), AgentIslandDisplayState::empty()}) {
    events.clear();
    model.state.set(state);
    showPanel();
    click({340, 10});
    settle();
    ASSERT_EQ(ofType("expand").size(), 1u);
    EXPECT_EQ(ofType("expand")[0], (base::Json{{"type", "expand"}}));
  }
}

TEST_F(RootView, ATapOnAnExpandedIslandAsksNothing) {
  model.state.set(withSession("expanded"));
  showPanel();
  click({340, 60});
  settle();
  EXPECT_TRUE(ofType("expand").empty());
}

TEST_F(RootView, TheSameClickHeardTwiceIsDecidedOnceAndTheNextClickAgain) {
  model.state.set(withSession("compact"));
  showPanel();
  const auto layout = layoutFromModel(model, 680);
  // The controller's press handling reports the click first, then the panel's content does.
  clicks.decide(tapRequest(layout));
  click({340, 10});
  EXPECT_EQ(ofType("expand").size(), 1u);
  settle();  // the next event is dispatched in a later turn
  click({340, 10});
  EXPECT_EQ(ofType("expand").size(), 2u);
}

TEST_F(RootView, HoverIsReportedOncePerChangeAndSetsTheModel) {
  model.state.set(withSession("compact"));
  showPanel();
  const Rect island = outline();
  move({island.midX(), 10});
  move({island.midX() + 5, 12});  // still the same pair
  ASSERT_EQ(ofType("hover").size(), 1u);
  EXPECT_EQ(ofType("hover")[0], (base::Json{{"type", "hover"}, {"menuBar", true}, {"panel", false}}));
  EXPECT_TRUE(model.locallyHovered.get());

  move({island.minX() + 2, 10});  // into the left resize zone
  ASSERT_EQ(ofType("hover").size(), 2u);
  EXPECT_EQ(ofType("hover")[1]["menuBar"], false);
  EXPECT_FALSE(model.locallyHovered.get());

  move({-1e9, -1e9});  // leaving after (false, false) reports nothing more
  EXPECT_EQ(ofType("hover").size(), 2u);
}

TEST_F(RootView, LeavingAfterAHoverReportsItsEnd) {
  model.state.set(withSession("expanded"));
  showPanel();
  const Rect island = outline();
  move({island.midX(), 80});
  move({-1e9, -1e9});
  ASSERT_EQ(ofType("hover").size(), 2u);
  EXPECT_EQ(ofType("hover")[0]["panel"], true);
  EXPECT_EQ(ofType("hover")[1], (base::Json{{"type", "hover"}, {"menuBar", false}, {"panel", false}}));
}

TEST_F(RootView, APressInAResizeZoneNeverReachesTheIsland) {
  model.state.set(withSession("compact"));
  showPanel();
  const Rect island = outline();
  EXPECT_EQ(host().cursorAt({island.minX() + 5, 10}), platform::cursor::StandardCursor::resizeLeftRight);
  click({island.minX() + 5, 10});  // 5 points inside the left edge: the tracking takes it
  click({island.maxX() - 10, 10});  // 10 points inside the right edge, too
  settle();
  EXPECT_TRUE(ofType("expand").empty());
  click({island.minX() + 20, 10});  // 20 points inside reaches the island
  EXPECT_EQ(ofType("expand").size(), 1u);
}

using ExpandedContentHeight = ui::testing::HostTest;

// The expanded list measures its content through readers placed behind it: the tallest
// reader's height is what it hears, and each change of it again.
TEST_F(ExpandedContentHeight, ReadersReportTheTallestHeight) {
  struct Model {
    ui::Signal<> willChange;
    ui::Published<double> second{120, willChange};
  } heights;
  std::vector<double> heard;
  show(ui::component("List", [&](ui::Component& c) {
         c.observe(heights.second);
         return ui::vStack({ui::emptyView().frame(300, 80).background(expandedContentHeightReader()),
                            ui::emptyView().frame(300, heights.second.get()).background(expandedContentHeightReader())})
             .onPreferenceChange(expandedContentHeightPreferenceKey(), [&](const double& h) { heard.push_back(h); });
       }),
       {400, 600});
  settle();
  heights.second.set(40);
  settle();
  heights.second.set(30);  // the first reader stays the tallest: nothing new to hear
  settle();
  EXPECT_EQ(heard, (std::vector<double>{120, 80}));
  EXPECT_EQ(expandedContentHeightPreferenceKey().defaultValue, 0);
}

// ---- Tracking geometry (panel coordinates, y down)

AgentIslandLayout compactLayout(double width) {
  AgentIslandLayout l;
  l.width = width;
  l.height = 32;
  l.menuBarZoneHeight = 32;
  l.topExtension = 3;
  return l;
}

AgentIslandLayout expandedLayout(double height, double zone) {
  AgentIslandLayout l = compactLayout(440);
  l.expanded = true;
  l.height = height;
  l.menuBarZoneHeight = zone;
  l.topExtension = 14;
  return l;
}

struct ZoneCase {
  std::string name;
  AgentIslandLayout layout;
  std::vector<Rect> left;
  std::vector<Rect> right;
};

class ResizeZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ResizeZones, HugTheIslandEdges) {
  const auto& c = GetParam();
  EXPECT_EQ(resizeHitRects(c.layout, 680, AgentIslandResizeEdge::left), c.left);
  EXPECT_EQ(resizeHitRects(c.layout, 680, AgentIslandResizeEdge::right), c.right);
}

// A compact island 300 wide with a flare of 3 spans 187...493; an expanded one 440 wide with
// a flare of 14 spans 106...574.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeZones,
    ::testing::Values(ZoneCase{"Compact18InAnd8Out", compactLayout(300), {{179, 0, 26, 32}}, {{475, 0, 26, 32}}},
                      ZoneCase{"ExpandedTopAndPanelZones", expandedLayout(300, 24),
                               {{98, 0, 24, 24}, {98, 24, 20, 276}},
                               {{558, 0, 24, 24}, {562, 24, 20, 276}}},
                      ZoneCase{"ExpandedZoneTallerThanTheIsland", expandedLayout(20, 24), {{98, 0, 24, 20}},
                               {{558, 0, 24, 20}}}),
    testkit::CaseName());

struct TrackingCase {
  std::string name;
  TrackingValues values;
  ui::Point at;
  bool takesPointer;
  IslandHover hover;
};

TrackingValues tracking(AgentIslandLayout layout, bool visible = true, bool dragActive = false) {
  return TrackingValues{layout, visible, dragActive, std::nullopt, {}};
}

class Tracking : public ::testing::TestWithParam<TrackingCase> {};

TEST_P(Tracking, TakesThePointerOnlyWhereItMustAndReportsTheZone) {
  const auto& c = GetParam();
  EXPECT_EQ(trackingTakesPointer(c.values, 680, c.at), c.takesPointer);
  EXPECT_EQ(trackingHover(c.values, 680, c.at), c.hover);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tracking,
    ::testing::Values(
        TrackingCase{"CompactMiddleIsMenuBar", tracking(compactLayout(300)), {340, 10}, false, {true, false}},
        TrackingCase{"CompactEdgeZone", tracking(compactLayout(300)), {192, 10}, true, {false, false}},
        TrackingCase{"ExpandedEdgeZoneIsPanel", tracking(expandedLayout(300, 24)), {100, 100}, true, {false, true}},
        TrackingCase{"ExpandedZoneBoundaryIsMenuBar", tracking(expandedLayout(300, 24)), {340, 24}, false, {true, false}},
        TrackingCase{"ExpandedBelowTheZoneIsPanel", tracking(expandedLayout(300, 24)), {340, 24.5}, false, {false, true}},
        TrackingCase{"BesideTheIslandIsNothing", tracking(compactLayout(300)), {20, 10}, false, {}},
        TrackingCase{"BelowTheIslandIsNothing", tracking(compactLayout(300)), {340, 40}, false, {}},
        TrackingCase{"HiddenPassesEveryPress", tracking(compactLayout(300), false), {192, 10}, false, {true, false}},
        TrackingCase{"ZeroWidthPassesEveryPress", tracking(compactLayout(0)), {340, 10}, false, {true, false}},
        TrackingCase{"ADragTakesEveryPoint", tracking(compactLayout(300), true, true), {20, 200}, true, {}}),
    testkit::CaseName());

TEST(Tracking, OnlyAResizeDragShowsItsCursorEverywhere) {
  EXPECT_EQ(cursorForDragMode("resize-left"), platform::cursor::StandardCursor::resizeLeftRight);
  EXPECT_EQ(cursorForDragMode("resize-right"), platform::cursor::StandardCursor::resizeLeftRight);
  EXPECT_EQ(cursorForDragMode("move"), std::nullopt);
  EXPECT_EQ(cursorForDragMode(std::nullopt), std::nullopt);
}

TEST(IslandContentChoice, IdleWithoutASessionElseByTheLayout) {
  AgentIslandLayout expanded;
  expanded.expanded = true;
  EXPECT_EQ(islandContentFor(AgentIslandDisplayState::empty(), expanded), IslandContent::idle);
  EXPECT_EQ(islandContentFor(withSession("compact"), expanded), IslandContent::expanded);
  EXPECT_EQ(islandContentFor(withSession("expanded"), AgentIslandLayout{}), IslandContent::compact);
}

// ---- What a press in the menu-bar zone asks when released

struct PressCase {
  std::string name;
  AgentIslandLayout layout;
  double startX;
  ui::Point release;
  std::optional<double> lastCompactWidth;
  IslandClickRequest request;
};

AgentIslandLayout expandedAround(bool notch) {
  AgentIslandLayout l;
  l.expanded = true;
  l.width = 440;
  l.hasHardwareNotch = notch;
  l.notchWidth = 200;
  return l;
}

class PressRelease : public ::testing::TestWithParam<PressCase> {};

// The carrier is centred on x 756; presses go down at y 970.
TEST_P(PressRelease, AsksWhatTheClickMeans) {
  const auto& c = GetParam();
  const IslandPress press{{c.startX, 970}, 756, c.layout};
  EXPECT_EQ(pressRequest(press, c.release, c.lastCompactWidth), c.request);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressRelease,
    ::testing::Values(
        PressCase{"CompactStillExpands", compactLayout(264), 756, {760, 966}, std::nullopt, IslandClickRequest::expand},
        PressCase{"MovedMoreThanFourIsNoClick", compactLayout(264), 756, {761, 970}, std::nullopt, IslandClickRequest::none},
        PressCase{"ExpandedWithinTheCompactSpanCollapses", expandedAround(true), 870, {870, 970}, 264,
                  IslandClickRequest::collapse},
        PressCase{"ExpandedNearItsRightEndKeepsItsControls", expandedAround(true), 880, {880, 970}, 264,
                  IslandClickRequest::none},
        PressCase{"ExpandedBesideTheCompactSpanAsksNothing", expandedAround(true), 620, {620, 970}, 264,
                  IslandClickRequest::none},
        PressCase{"WithoutACompactWidthTheNotchIsTheSpan", expandedAround(true), 650, {650, 970}, std::nullopt,
                  IslandClickRequest::none},
        PressCase{"WithoutANotchTheSpanIs210", expandedAround(false), 652, {652, 970}, std::nullopt,
                  IslandClickRequest::collapse}),
    testkit::CaseName());

TEST(MascotAnimation, PhasesMapToStates) {
  EXPECT_EQ(mascotAnimationState("needs-interaction"), AgentIslandMascotAnimationState::waitingApproval);
  EXPECT_EQ(mascotAnimationState("completed"), AgentIslandMascotAnimationState::completed);
  EXPECT_EQ(mascotAnimationState("error"), std::nullopt);
  EXPECT_EQ(mascotAnimationState("running"), AgentIslandMascotAnimationState::working);
  EXPECT_EQ(mascotAnimationState(""), AgentIslandMascotAnimationState::working);
  EXPECT_EQ(mascotAnimationState("Completed"), AgentIslandMascotAnimationState::working);
}

}  // namespace
}  // namespace notchbar
