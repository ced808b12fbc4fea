// notchbar's pointer handling on the simulated desktop, injected through the control channel
// on the virtual clock: resize cursors along the island's edges, a move along the top with its
// "drag" and throttled "layout" events and its snap to the screen's centre, a resize across the
// notch's snap band, clicks outside every island, coalesced screen changes, and an island at
// rest that never wakes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "testkit/program.h"

namespace notchbar::notchbar_pointer_test {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::Program;

Json frameFor(std::int64_t display, double x) {
  Json frame = validCarrierFrame(display);
  frame["x"] = x;
  if (display == 2) frame["displayBounds"] = Json{{"x", 1512}, {"y", 0}, {"width", 1920}, {"height", 1080}};
  return frame;
}

Json stateIn(const std::string& mode, const std::string& phase = "running") {
  Json state = validState();
  state["mode"] = mode;
  state["sessions"][0]["phase"] = phase;
  if (mode == "expanded") state["notchStatus"] = "expanded";
  return state;
}

class NotchbarPointer : public ::testing::Test {
 protected:
  void start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    startNotchbar(program_, twoDisplays(), std::move(environment));
  }
  Program& program() { return *program_; }
  void update(const std::string& mode, std::vector<std::pair<std::int64_t, double>> frames,
              const std::string& phase = "running") {
    Json list = Json::array();
    for (auto [display, x] : frames) list.push_back(frameFor(display, x));
    program().writeLine(Json{{"type", "update"}, {"state", stateIn(mode, phase)}, {"frames", list}}.dump());
    program().control().sync();
    program().control().advance(1);  // the open spring settles
  }
  // Every event line written since the last call: a line the host stream cannot decode is
  // answered with an "error" event, which marks where the program's output stands now.
  std::vector<Json> events() {
    program().control().sync();
    program().writeLine("{");
    std::vector<Json> out;
    for (;;) {
      auto line = program().readJsonLine();
      if (!line || (*line)["type"] == "error") break;
      out.push_back(*line);
    }
    return out;
  }
  static std::vector<Json> ofType(const std::vector<Json>& events, const std::string& type) {
    std::vector<Json> out;
    for (const auto& e : events) {
      if (e["type"] == type) out.push_back(e);
    }
    return out;
  }
  void inject(const std::string& type, double x, double y) {
    program().control().requestOk(Json{{"cmd", "inject"}, {"type", type}, {"x", x}, {"y", y}});
  }
  // The island reads the pointer where it is when it handles an event: the next event waits
  // until this one is handled.
  void injectHandled(const std::string& type, double x, double y) {
    inject(type, x, y);
    program().control().sync();
  }
  Json panelFrame() {
    const Json shell = program().control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (w["panel"] == true) return w["frame"];
    }
    return nullptr;
  }
  std::string cursorAt(double x, double y) {
    program().control().requestOk(Json{{"cmd", "move"}, {"x", x}, {"y", y}});
    program().control().sync();
    return program().control().dump("cursor")["current"].dump();
  }

  std::optional<Program> program_;
};

// Global display points (top left) on the notebook, 12 points below the screen's top. The
// compact island on the notch is 264 wide (624 to 888) with a 3-point flare; the expanded one
// 440 wide (536 to 976) with a 14-point flare, a 32-point menu-bar band and 128 in all.
TEST_F(NotchbarPointer, ResizeCursorsShowOverEveryEdgeZoneWithItsHitWidth) {
  start();
  struct Case {
    const char* name;
    double x;
    double y;
    bool resize;
  };
  const Case compact[] = {
      {"left, 10 inside", 621 + 10, 12, true},   {"left, 18 inside", 621 + 18, 12, true},
      {"left, 20 inside", 621 + 20, 12, false},  {"left, 6 outside", 621 - 6, 12, true},
      {"left, 9 outside", 621 - 9, 12, false},   {"right, 10 inside", 891 - 10, 12, true},
      {"right, 8 outside", 891 + 8, 12, true},   {"right, 10 outside", 891 + 10, 12, false},
      {"middle", 756, 12, false},
  };
  update("compact", {{1, 416}});
  for (const auto& c : compact) {
    EXPECT_EQ(cursorAt(c.x, c.y), c.resize ? R"("resizeLeftRight")" : R"("arrow")") << "compact " << c.name;
  }
  const Case expanded[] = {
      {"left top band, 14 inside", 522 + 14, 12, true}, {"left top band, 18 inside", 522 + 18, 12, false},
      {"left body, 10 inside", 522 + 10, 60, true},     {"left body, 14 inside", 522 + 14, 60, false},
      {"right top band, 16 inside", 990 - 16, 12, true}, {"right body, 8 outside", 990 + 8, 60, true},
      {"body middle", 756, 60, false},
  };
  update("expanded", {{1, 416}});
  for (const auto& c : expanded) {
    EXPECT_EQ(cursorAt(c.x, c.y), c.resize ? R"("resizeLeftRight")" : R"("arrow")") << "expanded " << c.name;
  }
}

TEST_F(NotchbarPointer, AMoveAlongTheTopReportsItsDragAndThrottledLayoutsAndSnapsToTheCentre) {
  start();
  // Off the notch: the carrier's centre at 440, a compact island 299.68 wide.
  update("compact", {{1, 100}});
  events();
  injectHandled("leftMouseDown", 440, 12);
  // 4 points is still a click; the pending move reports hover gone and no drag.
  inject("leftMouseDragged", 444, 12);
  auto pending = events();
  EXPECT_TRUE(ofType(pending, "drag").empty());

  std::vector<Json> during;
  for (double x = 450; x <= 740; x += 10) {
    inject("leftMouseDragged", x, 12);
    program().control().advance(0.01);
    for (auto& e : events()) during.push_back(e);
  }
  // Held still, the poller goes on following the pointer.
  program().control().advance(0.05);
  for (auto& e : events()) during.push_back(e);
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), (Json{{"type", "drag"}, {"active", true}, {"mode", "move"}, {"displayId", 1}}));
  // 30 pointer steps and the poller's ticks over 0.35 s: one "layout" per 0.033 s at most.
  const auto layouts = ofType(during, "layout");
  EXPECT_GE(layouts.size(), 7u);
  EXPECT_LE(layouts.size(), 11u);
  // The last steps brought the centre within 30 points of the screen's: it snapped there.
  EXPECT_EQ(layouts.back()["centerRatio"], 0.5);
  EXPECT_EQ(layouts.back()["expanded"], false);
  EXPECT_EQ(Json(panelFrame())["x"].get<double>() + panelFrame()["width"].get<double>() / 2, 756);

  inject("leftMouseUp", 740, 12);
  const auto after = events();
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[0], (Json{{"type", "drag"}, {"active", false}, {"displayId", 1}}));
  // The release always reports the layout, whatever the throttle; no "expand" follows a drag.
  EXPECT_EQ(after[1]["type"], "layout");
  EXPECT_EQ(after[1]["centerRatio"], 0.5);
  EXPECT_TRUE(ofType(after, "expand").empty());
}

// A compact island moved onto the notch (its centre within 30 points of the screen's snaps
// there, so it lies within the notch's 2 points) takes the notch's widths: a width in the band
// below the notch's usable width opens to it, a narrower one hides behind the notch, a wider one
// stays; moved off again it has its own width back. The release reports the width on the notch.
TEST_F(NotchbarPointer, AMoveLandingOnTheNotchTakesTheNotchsWidths) {
  start();
  struct Case {
    const char* name;
    double contentWidth;  // chosen by the host, off the notch
    double onNotch;       // the content width on the notch
  };
  const Case cases[] = {
      {"in the band below the usable width", 240, 264},
      {"narrow enough to hide", 220, 200},
      {"wider than the usable width", 300, 300},
  };
  for (const auto& c : cases) {
    // The carrier's centre at 440, 316 points left of the notch's.
    Json frame = frameFor(1, 100);
    frame["contentWidth"] = c.contentWidth;
    program().writeLine(Json{{"type", "update"}, {"state", stateIn("compact")}, {"frames", {frame}}}.dump());
    program().control().sync();
    program().control().advance(1);
    events();

    injectHandled("leftMouseDown", 440, 12);
    injectHandled("leftMouseDragged", 730, 12);  // the centre at 730: 26 points short of the notch's
    EXPECT_EQ(panelFrame(), (Json{{"x", 756 - c.onNotch / 2 - 20}, {"y", 928}, {"width", c.onNotch + 40}, {"height", 54}}))
        << c.name;
    injectHandled("leftMouseDragged", 640, 12);  // 116 points left of it: its own width again
    EXPECT_EQ(panelFrame(),
              (Json{{"x", 640 - c.contentWidth / 2 - 20}, {"y", 928}, {"width", c.contentWidth + 40}, {"height", 54}}))
        << c.name;
    program().control().advance(0.05);
    injectHandled("leftMouseDragged", 760, 12);
    injectHandled("leftMouseUp", 760, 12);
    const auto layouts = ofType(events(), "layout");
    ASSERT_FALSE(layouts.empty()) << c.name;
    EXPECT_EQ(layouts.back()["centerRatio"], 0.5) << c.name;
    EXPECT_EQ(layouts.back()["contentWidth"], c.onNotch) << c.name;
    EXPECT_EQ(layouts.back()["expanded"], false) << c.name;
  }
}

TEST_F(NotchbarPointer, APressThatTravelsFourPointsIsAClickAndFivePointsADrag) {
  start();
  update("compact", {{1, 416}});
  events();
  injectHandled("leftMouseDown", 756, 12);
  injectHandled("leftMouseDragged", 759, 12);
  inject("leftMouseUp", 759, 12);
  auto click = events();
  EXPECT_TRUE(ofType(click, "drag").empty());
  ASSERT_EQ(ofType(click, "expand").size(), 1u);

  injectHandled("leftMouseDown", 756, 12);
  inject("leftMouseDragged", 761, 12);
  auto drag = events();
  ASSERT_EQ(ofType(drag, "drag").size(), 1u);
  EXPECT_EQ(ofType(drag, "drag")[0]["mode"], "move");
  inject("leftMouseUp", 761, 12);
  EXPECT_TRUE(ofType(events(), "expand").empty());
}

TEST_F(NotchbarPointer, AResizeAcrossTheNotchSnapBandAnimatesThePanelIn016Seconds) {
  start();
  // Centred on the notch: 264 wide with a 20-point inset on each side.
  update("compact", {{1, 416}});
  events();
  inject("leftMouseDown", 888 - 5, 12);  // in the right resize band
  auto begun = events();
  ASSERT_EQ(ofType(begun, "drag").size(), 1u);
  EXPECT_EQ(ofType(begun, "drag")[0]["mode"], "resize-right");

  // 20 points in: a requested 224, within the band below the open width, snaps to the notch.
  inject("leftMouseDragged", 888 - 25, 12);
  program().control().sync();
  const auto animated = program().control().logOf("window-animated");
  ASSERT_FALSE(animated.empty());
  EXPECT_EQ(animated.back()["duration"], 0.16);
  EXPECT_EQ(animated.back()["curve"], (Json{0.18, 0.95, 0.22, 1.0}));
  program().control().advance(0.08);
  const double midWidth = panelFrame()["width"];
  EXPECT_GT(midWidth, 240);
  EXPECT_LT(midWidth, 680);
  program().control().advance(0.08);
  EXPECT_EQ(panelFrame(), (Json{{"x", 756 - 120}, {"y", 928}, {"width", 240}, {"height", 54}}));

  inject("leftMouseUp", 888 - 25, 12);
  const auto ended = events();
  const auto layouts = ofType(ended, "layout");
  ASSERT_FALSE(layouts.empty());
  EXPECT_EQ(layouts.back()["contentWidth"], 200);
  EXPECT_EQ(layouts.back()["centerRatio"], 0.5);
}

// The notch's widths hold for an island whose centre lies within 2 points of the notch's: a
// resize from there snaps behind the notch; from 3 points off the width follows the pointer.
TEST_F(NotchbarPointer, AResizeSnapsAroundTheNotchOnlyWithinTwoPointsOfItsCentre) {
  start();
  struct Case {
    const char* name;
    double offset;     // of the carrier's centre from the notch's
    double rightEnd;   // of the island's outline: 264 wide on the notch, 211.68 + 88 off it
    double endWidth;   // of the panel once the resize has settled
  };
  const Case cases[] = {
      {"on", 0, 756 + 132, 200 + 40},
      {"1.5 points off", 1.5, 757.5 + 132, 200 + 40},
      {"3 points off", 3, 759 + 149.84, 299.68},
  };
  for (const auto& c : cases) {
    update("compact", {{1, 416 + c.offset}});
    events();
    const auto animatedBefore = program().control().logOf("window-animated").size();
    injectHandled("leftMouseDown", c.rightEnd - 5, 12);
    injectHandled("leftMouseDragged", c.rightEnd - 25, 12);  // 20 points in: 40 narrower
    const bool snapped = program().control().logOf("window-animated").size() > animatedBefore;
    EXPECT_EQ(snapped, c.offset <= 2) << c.name;
    program().control().advance(0.2);
    const Json frame = panelFrame();
    EXPECT_DOUBLE_EQ(frame["width"].get<double>(), c.endWidth) << c.name;
    EXPECT_DOUBLE_EQ(frame["x"].get<double>() + frame["width"].get<double>() / 2, 756 + c.offset) << c.name;
    injectHandled("leftMouseUp", c.rightEnd - 25, 12);
    events();
  }
}

TEST_F(NotchbarPointer, AClickOutsideEveryIslandIsReportedOncePerIslandAndNeverForAnotherIsland) {
  start();
  update("compact", {{1, 416}, {2, 1512 + 620}});
  events();
  program().control().requestOk(Json{{"cmd", "click"}, {"x", 300}, {"y", 500}});
  auto outside = ofType(events(), "outside-click");
  ASSERT_EQ(outside.size(), 2u);
  std::vector<std::int64_t> ids{outside[0]["displayId"], outside[1]["displayId"]};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));

  // A click on the external display's island: that island asks to expand, nobody reports it
  // as outside.
  program().control().requestOk(Json{{"cmd", "click"}, {"x", 1512 + 960}, {"y", 12}});
  const auto onIsland = events();
  EXPECT_TRUE(ofType(onIsland, "outside-click").empty());
  ASSERT_EQ(ofType(onIsland, "expand").size(), 1u);
  EXPECT_EQ(ofType(onIsland, "expand")[0]["displayId"], 2);

  // A right click outside is no press but still outside.
  program().control().requestOk(Json{{"cmd", "click"}, {"x", 300}, {"y", 500}, {"button", "right"}});
  EXPECT_EQ(ofType(events(), "outside-click").size(), 2u);
}

TEST_F(NotchbarPointer, AScreenChangeAndAWakeWithin02SecondsGiveOneForcedScreenMetricsEvent) {
  start();
  update("compact", {{1, 416}});
  events();
  Json screens = twoDisplays()["screens"];
  screens["screens"][1]["frame"]["y"] = 0;
  program().control().set("screens", screens);
  program().control().advance(0.1);
  program().control().requestOk(Json{{"cmd", "notify"}, {"center", "workspace"}, {"name", "didWake"}});
  program().control().sync();
  program().control().advance(0.19);
  EXPECT_TRUE(ofType(events(), "screen-metrics").empty());  // the wake restarted the 0.2 s
  program().control().advance(0.02);
  const auto metrics = ofType(events(), "screen-metrics");
  ASSERT_EQ(metrics.size(), 1u);
  EXPECT_EQ(metrics[0]["forceRefresh"], true);
  EXPECT_EQ(metrics[0]["displayId"], 1);
  EXPECT_TRUE(metrics[0].contains("preferredDisplayId"));
  ASSERT_EQ(metrics[0]["screens"].size(), 2u);

  // An application switch alone is not forced.
  program().control().requestOk(Json{{"cmd", "notify"}, {"center", "workspace"}, {"name", "activeSpaceChanged"}});
  program().control().sync();
  program().control().advance(0.25);
  const auto plain = ofType(events(), "screen-metrics");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_FALSE(plain[0].contains("forceRefresh"));
}

TEST_F(NotchbarPointer, AnIslandAtRestWakesItsProcessZeroTimesOverTenSeconds) {
  start();
  // A running session's card pulses its mark for as long as it runs; an error's card is still.
  update("expanded", {{1, 416}, {2, 1512 + 620}}, "error");
  program().control().requestOk(Json{{"cmd", "move"}, {"x", 756}, {"y", 60}});  // hovering, not pressing
  program().control().sync();
  program().control().advance(2);  // hover and shadow animations settle
  const auto before = program().control().dump("clock")["fired"].get<std::uint64_t>();
  program().control().advance(10);
  EXPECT_EQ(program().control().dump("clock")["fired"].get<std::uint64_t>(), before);
}

}  // namespace
}  // namespace notchbar::notchbar_pointer_test
