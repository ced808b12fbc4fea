// The island's chrome on the simulated desktop, driven as the host drives notchbar: the idle
// island collapsed and expanded, with quota chips or the application's name, around the
// notebook's notch and on the external display without one, in the panels' render trees and in
// snapshots in light and dark; and clicks injected on the toolbar's buttons and the
// create-conversation card, found by their accessibility labels, with the event lines they send,
// the toolbar deaf until its reveal delay has passed on the virtual clock.
//
// NOTCHBAR_SNAPSHOT_DIR keeps the pictures (scripts/demo sets it).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

struct IdleLook {
  bool expanded = false;
  bool quota = false;  // chips from the host; else the host's application name
  std::optional<double> width;  // of the collapsed island, as a resize left it
};

Json idleState(const IdleLook& look) {
  Json state = validState();
  state["sessions"] = Json::array();
  state["totalCount"] = 0;
  state["shadowVisible"] = true;
  if (look.expanded) {
    state["mode"] = "expanded";
    state["notchStatus"] = "expanded";
  }
  Json strings = validStrings();
  strings["appName"] = "Orbit";
  strings["muteSound"] = "Mute";
  strings["settings"] = "Settings";
  strings["newMessage"] = "New message";
  strings["newConversationTitle"] = "Start a conversation";
  strings["newConversationHint"] = "Ask anything";
  state["strings"] = strings;
  if (look.quota) {
    const std::string logo =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="4"/></svg>)";
    Json low = validQuotaItem("low");
    low["logoSvg"] = logo;
    low["accessibilityLabel"] = "quota low";
    Json other = validQuotaItem("other");
    other["accessibilityLabel"] = "quota other";
    other["text"] = "12%";
    other["level"] = "ok";
    other["lowest"] = false;
    other["logoSvg"] = logo;
    state["quota"] = Json::array({low, other});
  }
  return state;
}

class NotchbarChrome : public ::testing::Test {
 protected:
  void start(bool dark = false) { startNotchbar(program_, twoDisplays(dark)); }
  Program& program() { return *program_; }
  void show(const IdleLook& look) {
    Json frames = Json::array({carrierFrameOnDisplay(1), carrierFrameOnDisplay(2)});
    if (look.width)
      for (auto& f : frames) f["contentWidth"] = *look.width;
    program().writeLine(Json{{"type", "update"}, {"state", idleState(look)}, {"frames", frames}}.dump());
    program().control().sync();
  }
  // This program's panels, the notebook's first.
  std::vector<Json> panels() {
    std::vector<Json> out;
    const Json shell = program().control().dump("appShell");
    for (const auto& w : shell["windows"])
      if (w["panel"] == true) out.push_back(w);
    std::sort(out.begin(), out.end(), [](const Json& a, const Json& b) { return a["frame"]["x"] < b["frame"]["x"]; });
    return out;
  }
  // The centre of the view labelled `label` on display `display`, in the desktop's top-left
  // points, as the pointer is injected.
  std::optional<std::pair<double, double>> centreOf(std::size_t display, const std::string& label) {
    const Json window = panels().at(display - 1);
    const Json node = ui::testing::labelled(window["content"], label);
    if (!node.contains("frame")) return std::nullopt;
    const ui::Rect r = ui::testing::frameOf(node);
    const Json& f = window["frame"];
    const double top = kMainScreenHeight - (f["y"].get<double>() + f["height"].get<double>());
    return std::pair(f["x"].get<double>() + r.x + r.width / 2, top + r.y + r.height / 2);
  }
  void click(std::pair<double, double> at) {
    for (const char* type : {"leftMouseDown", "leftMouseUp"}) {
      program().control().requestOk(Json{{"cmd", "inject"}, {"type", type}, {"x", at.first}, {"y", at.second}});
      program().control().sync();
    }
  }
  // Every event line written since the last call but the hover reports: a line the host
  // stream cannot decode is answered with an "error" event, which marks where the output stands.
  std::vector<Json> events() {
    program().control().sync();
    program().writeLine("{");
    std::vector<Json> out;
    for (;;) {
      auto line = program().readJsonLine();
      if (!line || (*line)["type"] == "error") break;
      if ((*line)["type"] != "hover") out.push_back(*line);
    }
    return out;
  }

  std::optional<Program> program_;
};

struct ClickCase {
  std::string name;
  std::int64_t display;
  std::string label;
  std::string event;
};

class NotchbarChromeClicks : public NotchbarChrome, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(NotchbarChromeClicks, SendTheirEventForTheirDisplayAndNothingElse) {
  const ClickCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  show({.expanded = true, .quota = true, .width = std::nullopt});
  program().control().advance(1);  // the open spring settles and the toolbar shows
  events();
  const auto at = centreOf(static_cast<std::size_t>(c.display), c.label);
  ASSERT_TRUE(at) << c.label;
  click(*at);
  EXPECT_EQ(events(), (std::vector<Json>{{{"type", c.event}, {"displayId", c.display}}}));
  // A second click is a second request: the island keeps nothing of the first.
  click(*at);
  EXPECT_EQ(events(), (std::vector<Json>{{{"type", c.event}, {"displayId", c.display}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Views, NotchbarChromeClicks,
    ::testing::Values(ClickCase{"SoundOnTheNotch", 1, "Mute", "toggle-sound"},
                      ClickCase{"SettingsOnTheNotch", 1, "Settings", "open-settings"},
                      ClickCase{"NewMessageOnTheNotch", 1, "New message", "new-message"},
                      ClickCase{"CreateCardOnTheNotch", 1, "Start a conversation", "new-message"},
                      ClickCase{"SoundOnThePlainDisplay", 2, "Mute", "toggle-sound"},
                      ClickCase{"SettingsOnThePlainDisplay", 2, "Settings", "open-settings"},
                      ClickCase{"NewMessageOnThePlainDisplay", 2, "New message", "new-message"},
                      ClickCase{"CreateCardOnThePlainDisplay", 2, "Start a conversation", "new-message"}),
    testkit::CaseName());

TEST_F(NotchbarChrome, TheToolbarTakesClicksOnlyOnceItsDelayHasPassed) {
  ASSERT_NO_FATAL_FAILURE(start());
  show({.expanded = false, .quota = false, .width = std::nullopt});
  program().control().advance(1);
  events();
  show({.expanded = true, .quota = false, .width = std::nullopt});
  program().control().advance(0.13);
  const auto at = centreOf(1, "Settings");
  ASSERT_TRUE(at);
  click(*at);
  EXPECT_EQ(events(), std::vector<Json>{}) << "the toolbar is still hidden";
  program().control().advance(0.02);
  click(*centreOf(1, "Settings"));
  EXPECT_EQ(events(), (std::vector<Json>{{{"type", "open-settings"}, {"displayId", 1}}}));
}

TEST_F(NotchbarChrome, TheIdleIslandTakesTheIslandsOwnClicksWhereNothingOfItsOwnDoes) {
  ASSERT_NO_FATAL_FAILURE(start());
  show({.expanded = false, .quota = false, .width = 440});
  program().control().advance(1);
  events();
  // On the collapsed island's name (its mascot lies in the resize edge): the island asks to
  // expand, once.
  const Json window = panels().at(0);
  const Json name = ui::testing::textNode(window["content"], "Orbit");
  ASSERT_TRUE(name.contains("frame"));
  const ui::Rect mark = ui::testing::frameOf(name);
  const Json& f = window["frame"];
  const double top = kMainScreenHeight - (f["y"].get<double>() + f["height"].get<double>());
  click({f["x"].get<double>() + mark.x + mark.width / 2, top + mark.y + mark.height / 2});
  EXPECT_EQ(events(), (std::vector<Json>{{{"type", "expand"}, {"displayId", 1}}}));

  // Below the expanded island's card: nothing.
  show({.expanded = true, .quota = false, .width = std::nullopt});
  program().control().advance(1);
  events();
  const auto card = centreOf(1, "Start a conversation");
  ASSERT_TRUE(card);
  click({card->first, card->second + 50});
  EXPECT_EQ(events(), std::vector<Json>{});
}

// Chips are chosen by id: the host's second "A" chip shows with the lowest one although the
// wide "C" stopped the walk before it. The collapsed island on the plain display, 440 points
// wide, has 396 points for the chips: A (100) fits, C (300) would make 408. A picture of it is
// kept as "notchbar-quota-shared-ids-<display>.png".
TEST_F(NotchbarChrome, ChipsThatShareAnIdShowTogetherOnTheIsland) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  Json state = idleState({.expanded = false, .quota = true, .width = 440});
  const auto chip = [](const std::string& id, const std::string& text, double width, bool lowest, const std::string& level) {
    Json item = validQuotaItem(id);
    item["logoSvg"] =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="1" y="1" width="8" height="8" rx="2"/></svg>)";
    item["text"] = text;
    item["accessibilityLabel"] = "quota " + text;
    item["width"] = width;
    item["lowest"] = lowest;
    item["level"] = level;
    return item;
  };
  state["quota"] = Json::array({chip("A", "A 5h 91%", 100, true, "error"), chip("C", "C 12%", 300, false, "ok"),
                                chip("A", "A week 64%", 40, false, "warn")});
  Json frames = Json::array({carrierFrameOnDisplay(1), carrierFrameOnDisplay(2)});
  for (auto& f : frames) f["contentWidth"] = 440;
  program().writeLine(Json{{"type", "update"}, {"state", state}, {"frames", frames}}.dump());
  program().control().sync();
  program().control().advance(1);

  const auto windows = panels();
  ASSERT_EQ(windows.size(), 2u);
  const Json& plain = windows[1]["content"];
  const bool first = ui::testing::labelled(plain, "quota A 5h 91%").contains("frame");
  const bool twin = ui::testing::labelled(plain, "quota A week 64%").contains("frame");
  const bool stopper = ui::testing::labelled(plain, "quota C 12%").contains("frame");
  EXPECT_TRUE(first);
  EXPECT_TRUE(twin) << "the chip that shares the chosen id";
  EXPECT_FALSE(stopper);
  if (first && twin) {
    EXPECT_LT(ui::testing::frameOf(ui::testing::labelled(plain, "quota A 5h 91%")).x,
              ui::testing::frameOf(ui::testing::labelled(plain, "quota A week 64%")).x)
        << "in the host's order";
  }

  testkit::TempDir scratch("notchbar-quota");
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string folder = keep ? keep : scratch.path();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::string path = folder + "/notchbar-quota-shared-ids-" + (i == 0 ? "notch" : "plain") + ".png";
    program().control().requestOk(Json{{"cmd", "snapshot"}, {"window", windows[i]["number"]}, {"path", path}, {"scale", 2}});
    EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
  }
}

struct LookCase {
  std::string name;
  IdleLook look;
  std::array<bool, 2> chips;  // on the notebook, on the plain display
  std::array<bool, 2> name_;  // the application's name shows
};

class NotchbarIdleLooks : public NotchbarChrome, public ::testing::WithParamInterface<LookCase> {};

TEST_P(NotchbarIdleLooks, AroundTheNotchAndOnAPlainDisplayInLightAndDark) {
  const LookCase& c = GetParam();
  testkit::TempDir scratch("notchbar-idle");
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string folder = keep ? keep : scratch.path();
  for (bool dark : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(start(dark));
    show(c.look);
    program().control().advance(1);
    const auto windows = panels();
    ASSERT_EQ(windows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string where = i == 0 ? "notch" : "plain";
      const Json& t = windows[i]["content"];
      const bool chips = ui::testing::labelled(t, "quota low").contains("frame");
      const bool name = ui::testing::textNode(t, "Orbit").contains("frame");
      const bool card = ui::testing::labelled(t, "Start a conversation").contains("frame");
      const bool toolbar = ui::testing::labelled(t, "Settings").contains("frame");
      EXPECT_EQ(chips, c.chips[i]) << where;
      EXPECT_EQ(name, c.name_[i]) << where;
      EXPECT_EQ(card, c.look.expanded) << where;
      EXPECT_EQ(toolbar, c.look.expanded) << where;
      const std::string path = folder + "/notchbar-idle-" + c.name + "-" + where + (dark ? "-dark" : "-light") + ".png";
      program().control().requestOk(
          Json{{"cmd", "snapshot"}, {"window", windows[i]["number"]}, {"path", path}, {"scale", 2}});
      EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
    }
    program_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(States, NotchbarIdleLooks,
                         ::testing::Values(
                             // Wings of 32 beside the notch: the name is faded out and no chip
                             // fits right of it.
                             LookCase{"collapsed-name", {false, false, std::nullopt}, {false, false}, {true, true}},
                             LookCase{"collapsed-quota", {false, true, std::nullopt}, {false, true}, {true, false}},
                             // Collapsed around the notch, the name stays left of it and the
                             // chips go right.
                             LookCase{"collapsed-wide-name", {false, false, 440}, {false, false}, {true, true}},
                             LookCase{"collapsed-wide-quota", {false, true, 440}, {true, true}, {true, false}},
                             LookCase{"expanded-name", {true, false, std::nullopt}, {false, false}, {true, true}},
                             LookCase{"expanded-quota", {true, true, std::nullopt}, {true, true}, {false, false}}),
                         testkit::CaseName());

}  // namespace
}  // namespace notchbar
