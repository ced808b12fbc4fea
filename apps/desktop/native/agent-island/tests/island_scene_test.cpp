// The controller's one road to its views: each update is laid out once, into the scene the
// views draw, and shown in the turn of the main queue that brought it; what the user does on
// the views comes back as events the controller decides on.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "platform/embedded_main_loop.h"
#include "platform/virtual_clock.h"
#include "testkit/case_name.h"
#include "ui/tests/dump_queries.h"

namespace notchbar::island_scene_test {
namespace {

using platform::Rect;
using testkit::PrintTo;

AgentIslandDisplayState island(std::string mode, bool visible = true) {
  return testing::oneSessionState(std::move(mode), visible);
}

// A running session's card starts its mark's pulse once it shows, in a block of its own; an
// error's card shows still.
AgentIslandDisplayState stillCard(AgentIslandDisplayState state) {
  for (auto& s : state.sessions) s.phase = "error";
  return state;
}

AgentIslandCarrierFrame carrier() { return AgentIslandCarrierFrame{416, 0, 680, 54, 1, {0, 0, 1512, 982}, std::nullopt}; }

class IslandScenes : public ::testing::Test {
 protected:
  ~IslandScenes() override { platform::setMainQueueWaker({}); }

  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  void apply(AgentIslandDisplayState state) { controller.apply(std::move(state), carrier(), screens); }

  // What one update costs: it comes to the main queue as the host stream's reader hands it over,
  // one block, and everything it leads to runs before the clock moves on.
  struct Cost {
    std::uint64_t layouts = 0;
    std::size_t queued = 0;  // blocks put on the main queue, the hand-over included
  };
  Cost handOver(AgentIslandDisplayState state) {
    Cost cost;
    const std::uint64_t before = controller.layoutCount();
    platform::setMainQueueWaker([&cost] { ++cost.queued; });
    platform::mainQueue().async([this, &state] { apply(std::move(state)); });
    EXPECT_TRUE(clock_.advance(platform::Duration::zero()));
    platform::setMainQueueWaker({});
    cost.layouts = controller.layoutCount() - before;
    return cost;
  }

  // The outline of the island the panel shows now.
  Rect outline() const {
    const auto shapes = ui::testing::findAll(controller.panel()->content()->dump(), [](const base::Json& n) {
      return n.value("shape", "") == "NotchShape";
    });
    return shapes.empty() ? Rect{} : ui::testing::frameOf(shapes.front());
  }
  std::vector<base::Json> ofType(const std::string& type) const {
    std::vector<base::Json> out;
    for (const auto& e : events) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }

  platform::VirtualClock clock_;
  ScreenReading screens{platform::ScreenConfiguration{{testing::notebook()}, 0}, false};
  std::vector<base::Json> events;
  AgentIslandController controller{[this](base::Json e) { events.push_back(std::move(e)); }};
};

struct UpdateCase {
  std::string name;
  std::vector<AgentIslandDisplayState> before;  // applied first, settled
  AgentIslandDisplayState update;
  bool duringPress = false;  // the update waits for the press to end
};

class OneRoad : public IslandScenes, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(OneRoad, AnUpdateIsLaidOutOnceAndShownInTheBlockThatBringsIt) {
  const auto& c = GetParam();
  for (const auto& state : c.before) apply(state);
  advance(1);
  if (c.duringPress) controller.pointerPressed({756, 970}, true, true);
  const IslandScene sceneBefore = controller.model().scene.get();

  const Cost cost = handOver(c.update);
  EXPECT_EQ(cost.layouts, 1u);
  EXPECT_EQ(cost.queued, 1u);
  if (c.duringPress) {
    EXPECT_EQ(controller.model().scene.get(), sceneBefore);
    return;
  }
  // The views draw what the controller laid out.
  const IslandScene& scene = controller.model().scene.get();
  EXPECT_EQ(scene.layout, controller.lastLayout());
  EXPECT_EQ(scene.visible, c.update.visible);
  advance(2);  // the open spring settles
  EXPECT_EQ(outline().width, controller.lastLayout().width);
  EXPECT_EQ(outline().height, controller.lastLayout().height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneRoad,
    ::testing::Values(UpdateCase{"TheFirstUpdateShowsThePanel", {}, island("compact")},
                      UpdateCase{"ExpandingGrowsThePanelFirst", {island("compact")}, stillCard(island("expanded"))},
                      UpdateCase{"CollapsingLetsThePanelShrinkLater", {island("expanded")}, island("compact")},
                      UpdateCase{"TheSameUpdateAgain", {island("compact")}, island("compact")},
                      UpdateCase{"HidingOrdersThePanelOut", {island("compact")}, island("compact", false)},
                      UpdateCase{"AnUpdateDuringAPressWaits", {island("compact")}, island("expanded"), true}),
    testkit::CaseName());

// A collapse whose compact carrier is narrower than the expanded one: the panel keeps its wide
// frame for 0.42 s, then shrinks. The island is laid out for the new carrier from the start and
// stays centred in the panel throughout, the shrink included.
TEST_F(IslandScenes, ACollapseToANarrowerCarrierStaysCentredAsThePanelShrinks) {
  apply(island("expanded"));
  advance(1);
  controller.apply(island("compact"), AgentIslandCarrierFrame{606, 0, 300, 54, 1, {0, 0, 1512, 982}, std::nullopt},
                   screens);
  for (double t : {0.2, 0.23, 0.05, 0.1, 1.0}) {
    advance(t);
    const double panelWidth = controller.panel()->frame().width;
    EXPECT_NEAR(outline().midX(), panelWidth / 2, 0.5) << "panel " << panelWidth;
  }
  EXPECT_EQ(controller.panel()->frame().width, 300);
  EXPECT_EQ(outline().width, controller.lastLayout().width);
}

// A resize across the notch's snap band: the panel's content takes the snap's frame at once,
// so the island must never be drawn wider than the panel while it snaps, narrowing or widening.
TEST_F(IslandScenes, ASnapNeverDrawsTheIslandOutsideItsPanel) {
  apply(island("compact"));
  advance(1);
  // 5 points inside the right end of the 264-point island on the notch (its outline reaches 891).
  controller.pointerPressed({886, 970}, true, true);
  for (double x : {866.0, 886.0, 866.0}) {  // 20 points in snaps behind the notch; back out opens it
    controller.pointerDragged({x, 970});
    for (int step = 0; step < 12; ++step) {
      advance(step == 0 ? 0 : 0.02);
      const double panelWidth = controller.panel()->frame().width;
      const Rect drawn = outline();
      EXPECT_GE(drawn.minX(), 0) << "to " << x << ", step " << step;
      EXPECT_LE(drawn.maxX(), panelWidth) << "to " << x << ", step " << step;
    }
    EXPECT_EQ(outline().width, controller.model().scene.get().layout.width) << "to " << x;
  }
  controller.pointerReleased({866, 970});
}

TEST_F(IslandScenes, TheSceneNamesTheContentAndTheAnimationOfADrag) {
  apply(AgentIslandDisplayState::empty());
  EXPECT_EQ(controller.model().scene.get().content, IslandContent::idle);
  apply(island("expanded"));
  EXPECT_EQ(controller.model().scene.get().content, IslandContent::expanded);
  apply(island("compact"));
  advance(1);
  const IslandScene& scene = controller.model().scene.get();
  EXPECT_EQ(scene.content, IslandContent::compact);
  EXPECT_EQ(scene.animation, IslandSceneAnimation::open);
  EXPECT_FALSE(scene.dragActive);

  // 5 points inside the right end of the compact island (its outline reaches 891): a resize,
  // which the island follows without animation.
  controller.pointerPressed({886, 970}, true, true);
  EXPECT_TRUE(controller.model().scene.get().dragActive);
  EXPECT_EQ(controller.model().scene.get().dragMode, "resize-right");
  EXPECT_EQ(controller.model().scene.get().animation, IslandSceneAnimation::none);
  controller.pointerReleased({886, 970});
  EXPECT_FALSE(controller.model().scene.get().dragActive);
  EXPECT_EQ(controller.model().scene.get().dragMode, std::nullopt);
  EXPECT_EQ(controller.model().scene.get().animation, IslandSceneAnimation::open);
}

// The tracking's hover reports join the controller's own: each change is told once, and the
// shadow the hover brings is laid out by the controller into the scene.
TEST_F(IslandScenes, HoverFromTheViewsIsToldOnceAndBringsTheShadow) {
  apply(island("compact"));
  advance(1);
  EXPECT_EQ(controller.model().scene.get().layout.shadowOpacity, 0);

  controller.receive(IslandHoverChanged{true, false});
  controller.receive(IslandHoverChanged{true, false});
  ASSERT_EQ(ofType("hover").size(), 1u);
  EXPECT_EQ(ofType("hover")[0], (base::Json{{"type", "hover"}, {"menuBar", true}, {"panel", false}}));
  EXPECT_TRUE(controller.model().locallyHovered.get());
  EXPECT_EQ(controller.model().scene.get().layout.shadowOpacity, 0.7);

  advance(0.05);
  controller.pointerMoved({756, 970});  // the controller's own reading of the same zone
  EXPECT_EQ(ofType("hover").size(), 1u);

  controller.receive(IslandHoverChanged{false, false});
  ASSERT_EQ(ofType("hover").size(), 2u);
  EXPECT_FALSE(controller.model().locallyHovered.get());
  EXPECT_EQ(controller.model().scene.get().layout.shadowOpacity, 0);
}

// A tap asks what a tap on the island as drawn asks, decided with the press handling: the
// click that both the controller and the views hear sends one request.
TEST_F(IslandScenes, ATapAsksToExpandOnlyACompactIslandAndOnlyOncePerClick) {
  apply(island("expanded"));
  controller.receive(IslandTapped{});
  EXPECT_TRUE(ofType("expand").empty());

  apply(island("compact"));
  advance(1);
  controller.receive(IslandTapped{});
  controller.receive(IslandTapped{});
  ASSERT_EQ(ofType("expand").size(), 1u);
  advance(0);  // the next click comes in a later turn
  controller.pointerPressed({756, 970}, true, true);
  controller.pointerReleased({756, 970});
  controller.receive(IslandTapped{});
  EXPECT_EQ(ofType("expand").size(), 2u);
}

}  // namespace
}  // namespace notchbar::island_scene_test
