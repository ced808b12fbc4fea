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
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "testkit/case_name.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"
#include "ui/tests/dump_queries.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::Program;
using testkit::PrintTo;

constexpr double kMainScreenHeight = 982;  // the notebook's: the screens' space flips on it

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
  // How far the list is scrolled; 0 when it does not scroll.
  double listOffset() {
    const auto found = ui::testing::ofKind(panel()["content"], "scroll");
    return found.empty() ? 0 : found.front().value("offset", 0.0);
  }
  // The centre of the view labelled `label` (a card by its title) or, for a button that its
  // text labels, of that text, in the desktop's top-left points as the pointer is injected.
  std::optional<std::pair<double, double>> centreOf(const std::string& label) {
    const Json window = panel();
    Json node = ui::testing::labelled(window["content"], label);
    if (!node.contains("frame")) node = ui::testing::textNode(window["content"], label);
    if (!node.contains("frame")) return std::nullopt;
    const ui::Rect r = ui::testing::frameOf(node);
    const Json& f = window["frame"];
    const double top = kMainScreenHeight - (f["y"].get<double>() + f["height"].get<double>());
    return std::pair(f["x"].get<double>() + r.x + r.width / 2, top + r.y + r.height / 2);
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

// ---- What the cards' actions send

// Each event line written since the last call but the hover reports.
std::vector<Json> linesSince(Program& program) {
  program.control().sync();
  program.writeLine("not an update");
  std::vector<Json> out;
  for (;;) {
    const std::optional<Json> line = program.readJsonLine();
    if (!line || (*line)["type"] == "error") break;
    if ((*line)["type"] != "hover") out.push_back(*line);
  }
  return out;
}

struct CardAction {
  std::string name;
  std::string label;  // the element clicked, or the card swiped
  int swipe = 0;      // wheel ticks of 20 points sideways, past arming: right is positive; 0 clicks
  Json event;         // without "displayId"; a completion's "requestId" is checked apart
};

class NotchbarCardActions : public NotchbarExpanded, public ::testing::WithParamInterface<CardAction> {};

TEST_P(NotchbarCardActions, SendTheirEventLineForTheirSessionAndDisplay) {
  const CardAction& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  // Seven sessions, five and a little of them in view: s1 asks a permission, s2 is completed
  // with a token.
  show(expandedState(7, "sessionList"));
  const std::optional<std::pair<double, double>> at = centreOf(c.label);
  ASSERT_TRUE(at) << c.label;
  if (c.swipe == 0) {
    for (const char* type : {"leftMouseDown", "leftMouseUp"})
      program().control().requestOk(Json{{"cmd", "inject"}, {"type", type}, {"x", at->first}, {"y", at->second}});
  } else {
    for (int i = 0; i < std::abs(c.swipe); ++i)
      program().control().requestOk(
          Json{{"cmd", "scroll"}, {"x", at->first}, {"y", at->second}, {"dx", c.swipe > 0 ? 20 : -20}, {"dy", 0}});
    // The wheel has stopped once 0.15 s pass without a tick; the swipe commits then, and asks
    // the host 0.22 s later.
    program().control().advance(0.15 + 0.2);
    EXPECT_TRUE(linesSince(program()).empty()) << "before the delay";
    program().control().advance(0.05);
  }
  const std::vector<Json> lines = linesSince(program());
  ASSERT_EQ(lines.size(), 1u) << Json(lines).dump();
  Json expected = c.event;
  expected["displayId"] = 1;
  Json got = lines[0];
  if (c.swipe != 0) {
    const std::string id = got.value("requestId", "");
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << id;
    got.erase("requestId");
  }
  EXPECT_EQ(got, expected);
}

Json permissionAction(const std::string& decision) {
  return Json{{"type", "permission-action"}, {"requestId", "perm-1"}, {"action", decision}};
}

INSTANTIATE_TEST_SUITE_P(
    Cards, NotchbarCardActions,
    ::testing::Values(
        CardAction{"ClickARunningCard", "Session 1: running", 0, Json{{"type", "focus-session"}, {"sessionId", "s0"}}},
        CardAction{"ClickAnErrorCard", "Session 4: error", 0, Json{{"type", "focus-session"}, {"sessionId", "s3"}}},
        CardAction{"Deny", "Deny", 0, permissionAction("deny")},
        CardAction{"AlwaysAllow", "Always allow", 0, permissionAction("allowForSession")},
        CardAction{"AllowOnce", "Allow once", 0, permissionAction("allow")},
        CardAction{"SwipeACompletedCardLeft", "Session 3: completed", -16,
                   Json{{"type", "completion-action"}, {"sessionId", "s2"}, {"action", "archive"},
                        {"completionToken", "token-2"}}},
        CardAction{"SwipeACompletedCardRight", "Session 3: completed", 16,
                   Json{{"type", "completion-action"}, {"sessionId", "s2"}, {"action", "mark-read"},
                        {"completionToken", "token-2"}}}),
    testkit::CaseName());

// A swipe finished just before the host stops naming its display is the user's all the same:
// the host hears it 0.22 s after the commit, from the display it was made on, though that
// display's island has gone by then.
TEST_F(NotchbarExpanded, AFinishedSwipeAsksTheHostWhenItsDisplayLeavesWithinTheDelay) {
  ASSERT_NO_FATAL_FAILURE(start());
  show(expandedState(7, "sessionList"));
  const std::optional<std::pair<double, double>> at = centreOf("Session 3: completed");
  ASSERT_TRUE(at);
  for (int i = 0; i < 16; ++i)
    program().control().requestOk(Json{{"cmd", "scroll"}, {"x", at->first}, {"y", at->second}, {"dx", 20}, {"dy", 0}});
  program().control().advance(0.15);  // the wheel rests: the swipe commits
  EXPECT_TRUE(linesSince(program()).empty()) << "before the delay";

  program().writeLine(
      Json{{"type", "update"}, {"state", validState()}, {"frames", Json::array({carrierFrameOnDisplay(2)})}}.dump());
  program().control().sync();
  const Json shell = program().control().dump("appShell");
  for (const Json& w : shell["windows"]) {
    if (w["panel"] == true) {
      EXPECT_GE(w["frame"]["x"].get<double>(), 1512) << "display 1's island is gone";
    }
  }
  program().control().advance(0.2);
  EXPECT_TRUE(linesSince(program()).empty()) << "before the delay";
  program().control().advance(0.05);
  const std::vector<Json> lines = linesSince(program());
  ASSERT_EQ(lines.size(), 1u) << Json(lines).dump();
  Json got = lines[0];
  EXPECT_FALSE(got.value("requestId", "").empty());
  got.erase("requestId");
  EXPECT_EQ(got, (Json{{"type", "completion-action"}, {"sessionId", "s2"}, {"action", "mark-read"},
                       {"completionToken", "token-2"}, {"displayId", 1}}));
}

// ---- The person's Reduce Motion setting

// The island takes the setting it starts under and each change of it: under Reduce Motion a
// finished swipe asks the host on the next turn rather than 0.22 s later.
struct MotionSetting {
  std::string name;
  bool atStart;
  std::optional<bool> changedTo;  // while the island is shown
  bool reduced;
};

class NotchbarReduceMotion : public NotchbarExpanded, public ::testing::WithParamInterface<MotionSetting> {};

TEST_P(NotchbarReduceMotion, AFinishedSwipeAsksTheHostAtOnceUnderReduceMotion) {
  const MotionSetting& c = GetParam();
  Json scenario = twoDisplays();
  scenario["appShell"]["reduceMotion"] = c.atStart;
  startNotchbar(program_, scenario);
  ASSERT_FALSE(HasFatalFailure());
  show(expandedState(7, "sessionList"));
  if (c.changedTo) {
    program().control().requestOk(Json{{"cmd", "set"}, {"facet", "appShell"}, {"reduceMotion", *c.changedTo}});
    program().control().sync();
  }
  const std::optional<std::pair<double, double>> at = centreOf("Session 3: completed");
  ASSERT_TRUE(at);
  for (int i = 0; i < 16; ++i)
    program().control().requestOk(Json{{"cmd", "scroll"}, {"x", at->first}, {"y", at->second}, {"dx", 20}, {"dy", 0}});
  // The wheel has stopped once 0.15 s pass without a tick: the swipe commits then.
  program().control().advance(0.15);
  std::vector<Json> lines = linesSince(program());
  if (!c.reduced) {
    EXPECT_TRUE(lines.empty()) << Json(lines).dump();
    program().control().advance(0.25);
    lines = linesSince(program());
  }
  ASSERT_EQ(lines.size(), 1u) << Json(lines).dump();
  EXPECT_EQ(lines[0]["type"], "completion-action");
  EXPECT_EQ(lines[0]["action"], "mark-read");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NotchbarReduceMotion,
    ::testing::Values(MotionSetting{"OffAsksAfterTheDelay", false, std::nullopt, false},
                      MotionSetting{"OnFromTheStart", true, std::nullopt, true},
                      MotionSetting{"TurnedOnWhileShown", false, true, true},
                      MotionSetting{"TurnedOffWhileShown", true, false, false}),
    testkit::CaseName());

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
        // The wheel can still be on its way through the event path, and the list can be
        // drawn short of where the dump already places it: the picture waits until the list
        // has moved, then a second for it to come to rest.
        for (int step = 0; step < 100 && listOffset() == 0; ++step) program().control().advance(0.01);
        ASSERT_GT(listOffset(), 0) << p.name;
        program().control().advance(1);
      }
      const std::string path = folder() + "/notchbar-expanded-" + p.name + (dark ? "-dark" : "-light") + ".png";
      program().control().requestOk(Json{{"cmd", "snapshot"}, {"window", window["number"]}, {"path", path}, {"scale", 2}});
      EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
    }
    program_.reset();
  }
}

// A card's title or text of 400,000 characters, or a megabyte, as a host may send: the card
// shows one line of it with an ellipsis, within the panel, and the island is drawn.
TEST_F(NotchbarExpanded, ACardWithAnOverlongTitleOrTextShowsOneLineOfItAndIsDrawn) {
  struct Case {
    const char* name;
    const char* field;
    std::size_t length;
  };
  const Case cases[] = {{"title", "title", 400000}, {"text", "detail", 400000}, {"title-1mb", "title", 1 << 20}};
  ASSERT_NO_FATAL_FAILURE(start());
  for (const auto& c : cases) {
    Json state = expandedState(1, "sessionList", "running");
    std::string overlong;
    while (overlong.size() < c.length) overlong += "overlong words ";
    // The card trims the ends of what it shows.
    overlong.pop_back();
    state["sessions"][0][c.field] = overlong;
    show(state);
    const Json window = panel();
    const Json node = ui::testing::textNode(window["content"], overlong);
    ASSERT_TRUE(node.contains("frame")) << c.name;
    EXPECT_EQ(node["truncated"], true) << c.name;
    EXPECT_EQ(node["lines"], 1) << c.name;
    EXPECT_LE(ui::testing::frameOf(node).width, window["frame"]["width"].get<double>()) << c.name;
    const std::string path = folder() + "/notchbar-expanded-overlong-" + c.name + ".png";
    program().control().requestOk(Json{{"cmd", "snapshot"}, {"window", window["number"]}, {"path", path}, {"scale", 2}});
    EXPECT_TRUE(std::filesystem::file_size(path) > 0) << c.name;
  }
}

}  // namespace
}  // namespace notchbar
