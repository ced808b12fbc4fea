// notchbar's expanded island on the simulated desktop as the host drives it: the height its list
// reports as the list grows and shrinks (and none again when the host echoes it back), and the
// island with one, seven and sixty sessions in every phase, scrolled too, in light and dark.
//
// NOTCHBAR_SNAPSHOT_DIR keeps the pictures and the table of reported heights (scripts/demo sets
// it).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"
#include "ui/tests/dump_queries.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::Program;

const std::vector<std::string> kPhases{"running", "needs-interaction", "completed", "error"};

// Session `i` of a list: the phases in turn, titles and details of their own; every fourth
// asks for a permission, every completed one can be completed.
Json listedSession(std::size_t i, const std::string& phase) {
  Json s = validSession("s" + std::to_string(i));
  s["title"] = "Session " + std::to_string(i + 1) + ": " + phase;
  s["detail"] = phase == "error" ? "The build failed" : "Step " + std::to_string(i + 1);
  s["phase"] = phase;
  if (phase == "needs-interaction" && i % 8 == 1) {
    s["interactionKind"] = "permission";
    s["permissionAction"] = Json{{"requestId", "perm-" + std::to_string(i)}, {"canAllowForSession", true}};
  }
  if (phase == "completed") s["completionToken"] = "token-" + std::to_string(i);
  return s;
}

Json expandedState(std::size_t count, const std::string& surface, std::optional<std::string> onlyPhase = std::nullopt) {
  Json state = validState();
  state["mode"] = "expanded";
  state["notchStatus"] = "expanded";
  state["displaySurface"] = surface;
  Json sessions = Json::array();
  for (std::size_t i = 0; i < count; ++i) sessions.push_back(listedSession(i, onlyPhase.value_or(kPhases[i % 4])));
  state["sessions"] = sessions;
  state["totalCount"] = count;
  return state;
}

class NotchbarExpanded : public ::testing::Test {
 protected:
  void start(bool dark = false) { startNotchbar(program_, twoDisplays(dark)); }
  Program& program() { return *program_; }
  // Applies the state on the notebook's display and answers the lines it made.
  std::vector<Json> show(const Json& state) {
    program().writeLine(
        Json{{"type", "update"}, {"state", state}, {"frames", Json::array({carrierFrameOnDisplay(1)})}}.dump());
    program().control().sync();
    program().control().advance(1);  // the open spring settles
    // An undecodable line answers at once, after everything the update made.
    program().writeLine("not an update");
    std::vector<Json> lines;
    for (;;) {
      const std::optional<Json> line = program().readJsonLine();
      if (!line || (*line)["type"] == "error") break;
      lines.push_back(*line);
    }
    return lines;
  }
  Json panel() {
    const Json shell = program().control().dump("appShell");
    for (const auto& w : shell["windows"])
      if (w["panel"] == true) return w;
    return Json::object();
  }
  // The height the list takes on the panel.
  double listHeight() {
    const auto found = ui::testing::ofKind(panel()["content"], "ExpandedSessionsView");
    return found.empty() ? -1 : ui::testing::frameOf(found.front()).height;
  }
  std::string folder() {
    const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
    return keep ? keep : scratch_.path();
  }

  testkit::TempDir scratch_{"notchbar-expanded"};
  std::optional<Program> program_;
};

TEST_F(NotchbarExpanded, TheListReportsItsHeightAsItGrowsAndShrinksAndNotAgainForTheHostsEcho) {
  ASSERT_NO_FATAL_FAILURE(start());
  struct Step {
    std::size_t sessions;
    std::string surface;
  };
  const std::vector<Step> steps{{1, "sessionList"}, {7, "sessionList"}, {60, "sessionList"}, {60, "sessionList"},
                                {7, "sessionList"}, {1, "sessionList"}, {60, "collapsed"},   {7, "collapsed"},
                                {7, "sessionList"}, {1, "collapsed"}};
  std::ostringstream table;
  table << "sessions  surface      list height  lines written\n";
  double last = 0;
  std::vector<double> heights;
  for (const Step& s : steps) {
    Json state = expandedState(s.sessions, s.surface);
    const std::vector<Json> lines = show(state);
    const double measured = listHeight();
    const double whole = std::ceil(measured);
    heights.push_back(whole);
    std::vector<Json> expected;
    if (std::abs(whole - last) >= 1) expected.push_back(Json{{"type", "content-height"}, {"displayId", 1}, {"height", whole}});
    EXPECT_EQ(lines, expected) << s.sessions << " on " << s.surface;
    table << std::left << std::setw(10) << s.sessions << std::setw(13) << s.surface << std::setw(13) << measured;
    for (const Json& l : lines) table << l.dump() << " ";
    table << "\n";
    if (!expected.empty()) {
      last = whole;
      // The host echoes the height back; the island takes it, and the list tells nothing new.
      state["measuredContentHeight"] = whole;
      EXPECT_TRUE(show(state).empty()) << s.sessions << " on " << s.surface;
      table << "  echoed back: nothing written\n";
    }
  }
  // Seven and sixty rows scroll inside the same five slots; any surface but the list shows the
  // current card alone.
  EXPECT_EQ(heights[1], heights[2]);
  EXPECT_GT(heights[1], heights[0]);
  EXPECT_EQ(heights[6], heights[0]);
  EXPECT_EQ(heights[7], heights[0]);
  std::ofstream(folder() + "/notchbar-expanded-content-heights.txt") << table.str();
}

TEST_F(NotchbarExpanded, SnapshotsOfOneSevenAndSixtySessionsInEveryPhaseInLightAndDark) {
  struct Picture {
    std::string name;
    Json state;
    double scrollBy = 0;
  };
  std::vector<Picture> pictures;
  for (const std::string& phase : kPhases) pictures.push_back({"one-" + phase, expandedState(1, "sessionList", phase)});
  Json prompt = expandedState(1, "sessionList", "needs-interaction");
  prompt["sessions"][0]["interactionKind"] = "permission";
  prompt["sessions"][0]["permissionAction"] = Json{{"requestId", "perm-0"}, {"canAllowForSession", true}};
  pictures.push_back({"one-permission", prompt});
  pictures.push_back({"seven", expandedState(7, "sessionList")});
  pictures.push_back({"sixty", expandedState(60, "sessionList")});
  pictures.push_back({"sixty-scrolled", expandedState(60, "sessionList"), 400});
  for (bool dark : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(start(dark));
    for (Picture& p : pictures) {
      show(p.state);
      const double height = listHeight();
      ASSERT_GT(height, 0) << p.name;
      // The host echoes the reported height, which sizes the island.
      p.state["measuredContentHeight"] = std::ceil(height);
      show(p.state);
      const Json window = panel();
      if (p.scrollBy > 0) {
        // Over the list, a little below the top bar.
        const double x = window["frame"]["x"].get<double>() + window["frame"]["width"].get<double>() / 2;
        program().control().requestOk(Json{{"cmd", "scroll"}, {"x", x}, {"y", 32 + 120}, {"dx", 0}, {"dy", -p.scrollBy}});
        program().control().sync();
      }
      const std::string path = folder() + "/notchbar-expanded-" + p.name + (dark ? "-dark" : "-light") + ".png";
      program().control().requestOk(Json{{"cmd", "snapshot"}, {"window", window["number"]}, {"path", path}, {"scale", 2}});
      EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
    }
    program_.reset();
  }
}

}  // namespace
}  // namespace notchbar
