// The island's root view: where it draws the scene's island in its panel, how its changes
// animate, what it reports of taps and hover, and the resize hot zones of the tracking over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/scene/expanded_content.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "apps/desktop/native/agent-island/views/content/expanded_content_height.h"
#include "apps/desktop/native/agent-island/views/root_view.h"
#include "apps/desktop/native/agent-island/views/tracking_layer.h"
#include "testkit/case_name.h"
#include "ui/render.h"
#include "ui/tests/host_fixture.h"

namespace notchbar {
namespace {

using testkit::PrintTo;
using ui::PointerPhase;
using ui::Rect;
using ui::testing::frameOf;

AgentIslandDisplayState withSession(std::string mode) { return testing::oneSessionState(std::move(mode)); }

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

IslandScene sceneOf(AgentIslandLayout layout, IslandContent content = IslandContent::compact) {
  IslandScene s;
  s.layout = layout;
  s.content = content;
  s.visible = true;
  return s;
}

class RootView : public ui::testing::HostTest {
 protected:
  void showPanel(IslandScene first, double width = 680, double height = 300) {
    scene.set(std::move(first));
    show(agentIslandRootView(
             scene, [this](const IslandViewEvent& e) { events.push_back(e); },
             [this](base::Json line) { hostLines.push_back(std::move(line)); }),
         {width, height});
    settle();
  }
  // A change of the scene, as the controller publishes it.
  void change(const std::function<void(IslandScene&)>& edit) {
    IslandScene next = scene.get();
    edit(next);
    scene.set(std::move(next));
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

  std::vector<IslandHoverChanged> hovers() const {
    std::vector<IslandHoverChanged> out;
    for (const auto& e : events) {
      if (const auto* h = std::get_if<IslandHoverChanged>(&e)) out.push_back(*h);
    }
    return out;
  }
  std::size_t taps() const {
    std::size_t n = 0;
    for (const auto& e : events) n += std::holds_alternative<IslandTapped>(e) ? 1 : 0;
    return n;
  }

  ui::Signal<> changed;
  ui::Published<IslandScene> scene{IslandScene{}, changed};
  std::vector<IslandViewEvent> events;
  std::vector<base::Json> hostLines;
};

// The view draws the layout it is handed, whatever the rules would make of a state: a 123-point
// island is no width the rules give for one session on a 200-point notch.
TEST_F(RootView, DrawsTheScenesLayoutCentredAtThePanelTop) {
  showPanel(sceneOf(compactLayout(123)));
  EXPECT_EQ(outline(), (Rect{(680 - 123) / 2.0, 0, 123, 32}));

  change([](IslandScene& s) { s.layout = expandedLayout(128, 32); });
  advance(2);  // the open spring settles
  EXPECT_EQ(outline(), (Rect{(680 - 440) / 2.0, 0, 440, 128}));
}

TEST_F(RootView, TheIslandStaysCentredInAPanelOfAnyWidth) {
  for (double width : {680.0, 304.0}) {
    showPanel(sceneOf(compactLayout(264)), width);
    EXPECT_EQ(outline(), (Rect{(width - 264) / 2, 0, 264, 32})) << width;
  }
}

TEST_F(RootView, GeometryChangesTakeTheScenesAnimation) {
  showPanel(sceneOf(compactLayout(264)));
  // A drag or resize: the island follows at once.
  change([](IslandScene& s) {
    s.animation = IslandSceneAnimation::none;
    s.layout.width = 400;
  });
  EXPECT_EQ(outline().width, 400);

  // A snap springs quickly (response 0.18): past half way after 0.05 s.
  change([](IslandScene& s) {
    s.animation = IslandSceneAnimation::compactSnap;
    s.layout.width = 300;
  });
  EXPECT_EQ(outline().width, 400);
  advance(0.05);
  EXPECT_LT(outline().width, 350);
  advance(1);
  EXPECT_EQ(outline().width, 300);

  // The open spring (response 0.42) has not gone a third of the way by then.
  change([](IslandScene& s) { s.animation = IslandSceneAnimation::open; });
  change([](IslandScene& s) { s.layout.width = 500; });
  advance(0.05);
  EXPECT_LT(outline().width, 300 + 200 / 3.0);
  advance(2);
  EXPECT_EQ(outline().width, 500);
}

// The content the scene names, and only that, inside the outline.
TEST_F(RootView, ShowsTheContentTheSceneNames) {
  showPanel(sceneOf(compactLayout(264)));
  for (auto [content, key] : {std::pair(IslandContent::compact, "compact"), std::pair(IslandContent::expanded, "expanded"),
                              std::pair(IslandContent::idle, "idle")}) {
    change([content = content](IslandScene& s) { s.content = content; });
    const auto shown = ui::testing::findAll(dump(), [](const base::Json& n) {
      if (n.value("kind", "") != "id") return false;
      const std::string k = n.value("key", "");
      return k == "idle" || k == "expanded" || k == "compact";
    });
    ASSERT_EQ(shown.size(), 1u) << key;
    EXPECT_EQ(shown[0]["key"], key);
  }
}

// A finished swipe asks for its action 0.22 s after its commit, also when its row, or the
// island's views with their host, have gone by then.
struct LateAsk {
  std::string name;
  bool hostGone;
};

class RootViewLateAsks : public RootView, public ::testing::WithParamInterface<LateAsk> {};

TEST_P(RootViewLateAsks, AFinishedSwipeAsksAlsoWhenTheIslandsViewsHaveGone) {
  AgentIslandDisplayState state = withSession("expanded");
  state.sessions[0].phase = "completed";
  state.sessions[0].title = "Tidy the imports";
  state.sessions[0].completionToken = "token-1";
  IslandScene expanded = sceneOf(expandedLayout(200, 32), IslandContent::expanded);
  expanded.expanded = sharedExpandedContentOf(state);
  ASSERT_TRUE(expanded.expanded);
  showPanel(expanded);
  const Rect card = frameOf(ui::testing::labelled(dump(), "Tidy the imports"));
  ASSERT_GT(card.width, 0);
  for (int tick = 0; tick < 30; ++tick)
    host().scroll({.location = {card.x + card.width / 2, card.y + card.height / 2}, .dx = 20, .dy = 0});
  settle();
  advance(0.15);  // the wheel rests: the swipe commits
  if (GetParam().hostGone) show(ui::emptyView());
  advance(0.3);
  std::size_t asks = 0;
  for (const base::Json& line : hostLines) asks += line["type"] == "completion-action" ? 1 : 0;
  EXPECT_EQ(asks, 1u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, RootViewLateAsks,
                         ::testing::Values(LateAsk{"WhileShown", false}, LateAsk{"AfterTheHostIsGone", true}),
                         testkit::CaseName());

TEST_F(RootView, AResizeDragShowsItsCursorEverywhereAndAMoveKeepsTheEdgeCursors) {
  showPanel(sceneOf(compactLayout(264)));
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
    change([&](IslandScene& s) {
      s.dragActive = c.dragActive;
      s.dragMode = c.mode;
    });
    const std::string name = c.mode.value_or("no drag");
    EXPECT_EQ(host().cursorAt(edge), c.atEdge) << name;
    EXPECT_EQ(host().cursorAt(middle), c.atMiddle) << name;
    EXPECT_EQ(host().cursorAt(away), c.away) << name;
  }
}

TEST_F(RootView, AHiddenSceneKeepsTheTreeButShowsNothing) {
  IslandScene hidden = sceneOf(compactLayout(264));
  hidden.visible = false;
  showPanel(hidden);
  EXPECT_EQ(outline().width, 264);
  const auto faded = ui::testing::findAll(dump(), [](const base::Json& n) { return n["kind"] == "opacity"; });
  ASSERT_EQ(faded.size(), 1u);
  EXPECT_EQ(faded[0]["opacity"], 0);
  EXPECT_FALSE(ui::testing::findAll(faded[0], [](const base::Json& n) { return n.value("shape", "") == "NotchShape"; }).empty());
}

// The view reports the tap; what it asks of the host is the controller's to decide.
TEST_F(RootView, ATapOnTheIslandIsReportedOnceAndAPressInAResizeZoneNever) {
  showPanel(sceneOf(compactLayout(264)));
  const Rect island = outline();
  click({island.minX() + 5, 10});   // 5 points inside the left edge: the tracking takes it
  click({island.maxX() - 10, 10});  // 10 points inside the right edge, too
  settle();
  EXPECT_EQ(taps(), 0u);
  EXPECT_EQ(host().cursorAt({island.minX() + 5, 10}), platform::cursor::StandardCursor::resizeLeftRight);
  click({island.minX() + 20, 10});  // 20 points inside reaches the island
  EXPECT_EQ(taps(), 1u);
  EXPECT_EQ(events.size(), 1u + hovers().size());
}

// Hover leaves the view as events; the scene, and so the island, stays as it was given.
TEST_F(RootView, HoverIsReportedOncePerChangeAndChangesNothingItself) {
  showPanel(sceneOf(compactLayout(264)));
  const IslandScene given = scene.get();
  const Rect island = outline();
  move({island.midX(), 10});
  move({island.midX() + 5, 12});  // still the same pair
  ASSERT_EQ(hovers().size(), 1u);
  EXPECT_EQ(hovers()[0], (IslandHoverChanged{true, false}));

  move({island.minX() + 2, 10});  // into the left resize zone
  ASSERT_EQ(hovers().size(), 2u);
  EXPECT_EQ(hovers()[1], (IslandHoverChanged{false, false}));

  move({-1e9, -1e9});  // leaving after (false, false) reports nothing more
  EXPECT_EQ(hovers().size(), 2u);
  EXPECT_EQ(scene.get(), given);
  EXPECT_EQ(outline(), island);
}

TEST_F(RootView, LeavingAfterAHoverReportsItsEnd) {
  showPanel(sceneOf(expandedLayout(128, 32), IslandContent::expanded));
  const Rect island = outline();
  move({island.midX(), 80});
  move({-1e9, -1e9});
  ASSERT_EQ(hovers().size(), 2u);
  EXPECT_EQ(hovers()[0], (IslandHoverChanged{false, true}));
  EXPECT_EQ(hovers()[1], (IslandHoverChanged{false, false}));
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

// Whether the root view's hit test at `p`, in a panel 680 × 300 showing the island of `values`,
// ends in the tracking over it: one of its resize zones or, while a drag runs, its hold over the
// whole panel. Elsewhere a press reaches the island, or nothing.
bool trackingTakesThePointer(const TrackingValues& values, ui::Point p) {
  IslandScene shown = sceneOf(values.layout);
  shown.visible = values.visible;
  shown.dragActive = values.dragActive;
  shown.dragMode = values.dragMode;
  ui::Signal<> changed;
  const ui::Published<IslandScene> scene{shown, changed};
  const ui::RenderTree tree = ui::RenderTree::layout(agentIslandRootView(scene, [](const IslandViewEvent&) {}, [](base::Json) {}), {680, 300});
  const std::optional<ui::HitResult> hit = tree.hitTest(p);
  if (!hit) return false;
  std::vector<Rect> zones = resizeHitRects(values.layout, 680, AgentIslandResizeEdge::left);
  for (const Rect& r : resizeHitRects(values.layout, 680, AgentIslandResizeEdge::right)) zones.push_back(r);
  if (values.dragActive) zones.push_back({0, 0, 680, 300});
  return hit->kind == "shape" && std::ranges::find(zones, hit->frame) != zones.end();
}

TEST_P(Tracking, TakesThePointerOnlyWhereItMustAndReportsTheZone) {
  const auto& c = GetParam();
  EXPECT_EQ(trackingTakesThePointer(c.values, c.at), c.takesPointer);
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

// A running snap springs even during its drag; a drag alone follows the pointer.
TEST(IslandSceneAnimationChoice, ASnapOutranksADrag) {
  EXPECT_EQ(islandSceneAnimation(false, false), IslandSceneAnimation::open);
  EXPECT_EQ(islandSceneAnimation(true, false), IslandSceneAnimation::none);
  EXPECT_EQ(islandSceneAnimation(true, true), IslandSceneAnimation::compactSnap);
  EXPECT_EQ(islandSceneAnimation(false, true), IslandSceneAnimation::compactSnap);
}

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
