// notchbar's islands on the simulated desktop, as the host drives them: one panel per display
// named by an update, placed from its carrier frame, gone when the display leaves the frames;
// the delayed shrink on the virtual clock; clicks, hover and their display ids; snapshots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::Program;

Json update(Json state, std::vector<std::int64_t> displays) {
  Json frames = Json::array();
  for (auto d : displays) frames.push_back(carrierFrameOnDisplay(d));
  return Json{{"type", "update"}, {"state", std::move(state)}, {"frames", std::move(frames)}};
}

Json stateIn(std::string mode, bool withSession = true) {
  Json state = validState();
  state["mode"] = mode;
  if (mode == "expanded") state["notchStatus"] = "expanded";
  if (!withSession) {
    state["sessions"] = Json::array();
    state["totalCount"] = 0;
  }
  return state;
}

class NotchbarIslands : public ::testing::Test {
 protected:
  void start(bool dark = false) { startNotchbar(program_, twoDisplays(dark)); }
  Program& program() { return *program_; }
  void send(const Json& line) {
    program().writeLine(line.dump());
    program().control().sync();
  }
  // This program's panels, in the window list's order.
  std::vector<Json> panels() {
    std::vector<Json> out;
    const Json shell = program().control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (w["panel"] == true) out.push_back(w);
    }
    return out;
  }
  Json panelFrame(std::size_t index) { return panels().at(index)["frame"]; }
  Json frame(double x, double y, double width, double height) {
    return Json{{"x", x}, {"y", y}, {"width", width}, {"height", height}};
  }
  Json request(Json command) { return program().control().requestOk(std::move(command)); }

  std::optional<Program> program_;
};

TEST_F(NotchbarIslands, OneIslandPerDisplayPlacedFromItsCarrierFrame) {
  start();
  send(update(stateIn("compact"), {1, 2}));
  program().control().advance(1);  // the islands' open spring settles
  const auto shown = panels();
  ASSERT_EQ(shown.size(), 2u);
  std::vector<Json> frames{shown[0]["frame"], shown[1]["frame"]};
  std::sort(frames.begin(), frames.end(), [](const Json& a, const Json& b) { return a["x"] < b["x"]; });
  // Both carriers hang from the top of their display, converted to the screens' space.
  EXPECT_EQ(frames[0], frame(416, 928, 680, 54));
  EXPECT_EQ(frames[1], frame(2132, 928, 680, 54));
  for (const auto& p : shown) {
    EXPECT_EQ(p["visible"], true);
    EXPECT_EQ(p["level"], 27);
    EXPECT_EQ(p["styleMask"], 128);
    EXPECT_EQ(p["collectionBehavior"], 337);
    EXPECT_EQ(p["canBecomeKey"], false);
    EXPECT_EQ(p["opaque"], false);
  }

  // The notched display lays the island out around its notch; the external one assumes one.
  auto outlineWidth = [](const Json& panel) {
    double width = -1;
    std::function<void(const Json&)> walk = [&](const Json& n) {
      if (n.value("shape", "") == "NotchShape") width = n["frame"][2].get<double>();
      if (n.contains("children"))
        for (const auto& c : n["children"]) walk(c);
    };
    walk(panel["content"]);
    return width;
  };
  const bool firstIsNotebook = shown[0]["frame"]["x"] == 416;
  EXPECT_EQ(outlineWidth(shown[firstIsNotebook ? 0 : 1]), 264);  // 200-point notch + 64
  EXPECT_EQ(outlineWidth(shown[firstIsNotebook ? 1 : 0]), 240 + 88);  // 0.14 × 1920 capped at 240, + 88

  // A display the next update leaves out loses its island.
  send(update(stateIn("compact"), {1}));
  ASSERT_EQ(panels().size(), 1u);
  EXPECT_EQ(panelFrame(0), frame(416, 928, 680, 54));

  // Three points off the notch's centre the island no longer lays itself out around it: it
  // assumes a notch of 0.14 × 1512 and keeps 88 beside it for the session.
  Json offCentre = update(stateIn("compact"), {1});
  offCentre["frames"][0]["x"] = 419;
  send(offCentre);
  program().control().advance(1);
  ASSERT_EQ(panels().size(), 1u);
  EXPECT_EQ(panelFrame(0), frame(419, 928, 680, 54));
  EXPECT_DOUBLE_EQ(outlineWidth(panels()[0]), 211.68 + 88);
}

TEST_F(NotchbarIslands, AClickOnACompactIslandAsksToExpandOnceAndHoverNamesItsDisplay) {
  start();
  send(update(stateIn("compact"), {1, 2}));
  // Global display points, top left: the notebook's island centre, then the external one's.
  request(Json{{"cmd", "click"}, {"x", 756}, {"y", 12}});
  program().control().sync();
  request(Json{{"cmd", "move"}, {"x", 1512 + 960}, {"y", 12}});
  program().control().sync();
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "expand"}, {"displayId", 1}}));
  // The release looks at the pointer again: it is over the menu-bar zone it was pressed in.
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "hover"}, {"displayId", 1}, {"menuBar", true}, {"panel", false}}));
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "hover"}, {"displayId", 2}, {"menuBar", true}, {"panel", false}}));
  request(Json{{"cmd", "move"}, {"x", 1512 + 960}, {"y", 400}});
  program().control().sync();
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "hover"}, {"displayId", 2}, {"menuBar", false}, {"panel", false}}));
}

TEST_F(NotchbarIslands, AClickOnAnExpandedIslandOverItsCompactSpanAsksToCollapseOnce) {
  start();
  send(update(stateIn("expanded"), {1}));
  request(Json{{"cmd", "click"}, {"x", 756}, {"y", 12}});
  program().control().sync();
  request(Json{{"cmd", "move"}, {"x", 756}, {"y", 100}});  // onto the panel: its hover line follows
  program().control().sync();
  // The expanded list has told its height first.
  EXPECT_EQ(program().readJsonLine().value_or(Json::object()).value("type", ""), "content-height");
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "collapse"}, {"displayId", 1}}));
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "hover"}, {"displayId", 1}, {"menuBar", true}, {"panel", false}}));
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "hover"}, {"displayId", 1}, {"menuBar", false}, {"panel", true}}));
}

TEST_F(NotchbarIslands, AnUpdateDuringAPressLandsWhenItIsReleased) {
  start();
  send(update(stateIn("compact"), {1}));
  request(Json{{"cmd", "inject"}, {"type", "leftMouseDown"}, {"x", 756}, {"y", 12}});
  send(update(stateIn("expanded"), {1}));
  EXPECT_EQ(panelFrame(0), frame(416, 928, 680, 54));
  request(Json{{"cmd", "inject"}, {"type", "leftMouseUp"}, {"x", 756}, {"y", 12}});
  program().control().sync();
  EXPECT_EQ(panelFrame(0), frame(416, 774, 680, 208));
  EXPECT_EQ(program().readJsonLine(), (Json{{"type", "expand"}, {"displayId", 1}}));
}

TEST_F(NotchbarIslands, GrowingIsImmediateAndShrinkingWaits042Seconds) {
  start();
  send(update(stateIn("compact"), {1}));
  send(update(stateIn("expanded"), {1}));
  // The expanded island is 128 high below an 80-point inset: the panel grows to 208 at once.
  EXPECT_EQ(panelFrame(0), frame(416, 774, 680, 208));
  send(update(stateIn("compact"), {1}));
  EXPECT_EQ(panelFrame(0), frame(416, 774, 680, 208));
  program().control().advance(0.41);
  EXPECT_EQ(panelFrame(0), frame(416, 774, 680, 208));
  program().control().advance(0.02);
  EXPECT_EQ(panelFrame(0), frame(416, 928, 680, 54));
}

// Pictures of the island for people to look at; NOTCHBAR_SNAPSHOT_DIR keeps them.
TEST_F(NotchbarIslands, SnapshotsOfCompactExpandedAndIdleIslandsInLightAndDark) {
  testkit::TempDir scratch("notchbar-snapshots");
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string folder = keep ? keep : scratch.path();
  for (bool dark : {false, true}) {
    start(dark);
    for (const auto& [name, state] : {std::pair("compact", stateIn("compact")), std::pair("expanded", stateIn("expanded")),
                                      std::pair("idle", stateIn("compact", false)),
                                      std::pair("idle-expanded", stateIn("expanded", false))}) {
      Json s = state;
      s["shadowVisible"] = true;
      send(update(s, {1}));
      program().control().advance(1);  // the open spring settles
      const auto window = panels().at(0);
      const std::string path = folder + "/notchbar-island-" + name + (dark ? "-dark" : "-light") + ".png";
      const auto reply = request(Json{{"cmd", "snapshot"}, {"window", window["number"]}, {"path", path}, {"scale", 2}});
      EXPECT_EQ(reply["width"], window["frame"]["width"].get<double>() * 2) << path;
      EXPECT_EQ(reply["height"], window["frame"]["height"].get<double>() * 2) << path;
      EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
    }
  }
}

}  // namespace
}  // namespace notchbar
