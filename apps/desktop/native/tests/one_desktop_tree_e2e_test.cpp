// One desktop across processes: a program's accessibility tree read and pressed by another
// program, as assistive technology reaches any application. deskhand, started by its host as
// the host application starts it, snapshots statusdock's open panel and notchbar's expanded
// island in their own processes, and its press reaches statusdock, which answers its host.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/desktop/native/tests/one_desktop_fixture.h"

namespace one_desktop_test {
namespace {

// One node a snapshot must list: its role, and the text that says what it is (its description
// or, for a text, its value), and its help where it has one.
struct ExpectedNode {
  const char* role;
  const char* desc;
  const char* value;
  const char* help;
};

void PrintTo(const ExpectedNode& n, std::ostream* out) {
  *out << n.role << " desc=" << (n.desc ? n.desc : "-") << " value=" << (n.value ? n.value : "-");
}

bool matches(const base::Json& node, const ExpectedNode& expected) {
  const auto field = [&](const char* key, const char* want) {
    return want == nullptr ? !node.contains(key) : node.value(key, "") == want;
  };
  return node.value("role", "") == expected.role && field("desc", expected.desc) && field("value", expected.value) &&
         field("help", expected.help);
}

std::size_t countOf(const base::Json& snapshot, const ExpectedNode& expected) {
  const auto& nodes = snapshot.at("nodes");
  return static_cast<std::size_t>(
      std::count_if(nodes.begin(), nodes.end(), [&](const base::Json& n) { return matches(n, expected); }));
}

struct TreeCase {
  const char* name;
  const char* program;  // "statusdock" with its panel open, or "notchbar" with its island expanded
  std::vector<ExpectedNode> nodes;  // each listed exactly once
};

void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class ATreeSeenByAnotherProcess : public OneDesktop, public ::testing::WithParamInterface<TreeCase> {
 protected:
  Program startOwner() {
    return std::string(GetParam().program) == "statusdock" ? startStatusdockWithOpenPanel() : startNotchbarExpanded();
  }
};

TEST_P(ATreeSeenByAnotherProcess, IsTheOwnersTreeWithItsRolesLabelsValuesAndHelp) {
  const TreeCase& c = GetParam();
  Program owner = startOwner();
  Program winprobe = startWinprobe();
  const base::Json snapshot = handoff({{"op", "snapshot"}, {"pid", owner.pid()}});
  ASSERT_TRUE(snapshot.is_object());
  ASSERT_FALSE(snapshot.contains("error")) << snapshot.dump();
  EXPECT_EQ(snapshot["app"], c.program);
  EXPECT_EQ(snapshot["pid"], owner.pid());
  EXPECT_EQ(snapshot["truncated"], false);

  // The window read is the one the window list shows in front for the program, where it shows.
  const base::Json listed = windowsOf(winprobe, owner.pid());
  ASSERT_FALSE(listed.empty());
  const auto& b = listed[0]["bounds"];
  EXPECT_EQ(snapshot["window"]["frame"], base::Json::array({b["x"], b["y"], b["width"], b["height"]}))
      << snapshot["window"].dump();

  for (const ExpectedNode& n : c.nodes) {
    EXPECT_EQ(countOf(snapshot, n), 1u) << ::testing::PrintToString(n) << " in " << snapshot["nodes"].dump();
  }
  // Every listed node lies in the window.
  const auto& w = snapshot["window"]["frame"];
  for (const auto& node : snapshot["nodes"]) {
    const auto& f = node["frame"];
    EXPECT_GE(f[0].get<double>(), w[0].get<double>() - 0.5) << node.dump();
    EXPECT_LE(f[1].get<double>() + f[3].get<double>(), w[1].get<double>() + w[3].get<double>() + 0.5) << node.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ATreeSeenByAnotherProcess,
    ::testing::Values(
        // The panel: its controls read by their labels, the tooltips as help, the heading as a
        // heading, and the task's figure, which counts up to its value, read once, as it stands.
        TreeCase{"StatusdocksOpenPanel", "statusdock",
                 {{"AXButton", "refresh", nullptr, "refresh ⌘R"},
                  {"AXHeading", nullptr, "All good", nullptr},
                  {"AXButton", "tabUsage", nullptr, nullptr},
                  {"AXStaticText", nullptr, "$1.50", nullptr},
                  {"AXButton", "T, $1.50", nullptr, "T"},
                  {"AXButton", "Open app", nullptr, nullptr},
                  {"AXButton", "settings", nullptr, "settings ⌘,"}}},
        // The expanded island: its toolbar's buttons and the session's card, each on its own.
        TreeCase{"NotchbarsExpandedIsland", "notchbar",
                 {{"AXButton", "Mute Dovad Odeza", nullptr, "Mute Dovad Odeza"},
                  {"AXButton", "Dovad Odeza settings", nullptr, "Dovad Odeza settings"},
                  {"AXButton", "New message", nullptr, "New message"},
                  {"AXButton", "Fix the build", nullptr, "Codex · 20s"}}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(OneDesktop, APressFromAnotherProcessIsPerformedByTheOwnerWhichTellsItsHost) {
  Program statusdock = startStatusdockWithOpenPanel();
  const base::Json snapshot = handoff({{"op", "snapshot"}, {"pid", statusdock.pid()}});
  ASSERT_TRUE(snapshot.is_object());
  std::optional<base::Json> open;
  for (const auto& node : snapshot.value("nodes", base::Json::array())) {
    if (node.value("desc", "") == "Open app") open = node;
  }
  ASSERT_TRUE(open) << snapshot.dump();

  const base::Json acted =
      handoff({{"op", "act"}, {"pid", statusdock.pid()}, {"ref", (*open)["ref"]}, {"kind", "press"}, {"fp", (*open)["fp"]}});
  EXPECT_EQ(acted.value("ok", false), true) << acted.dump();
  // The owner pressed it on its own main queue, as a click would: its host hears of it.
  EXPECT_EQ(statusdock.readLine(), R"({"type":"open-app"})");
  EXPECT_EQ(statusdock.readLine(), statusdock::testing::kClosed);
  statusdock.control().collect();
  const auto actions = statusdock.control().log();
  EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const base::Json& e) {
    return e.value("log", "") == "ax-action" && e.value("action", "") == "AXPress" && e.value("result", "") == "success";
  })) << "the press is the owner's, in its own log";
}

// On the manage page each switch, a source's and a setting's, reads as a switch: a check box
// checked when it is on, so a reader tells a shown source from a hidden one.
TEST_F(OneDesktop, TheManagePagesSwitchesReadAsSwitchesCheckedWhenOn) {
  Program statusdock = startStatusdockWithOpenPanel();
  base::Json view = statusdock::testing::validViewJson();
  view["strings"].update({{"settings", "Settings"},
                          {"showSource", "Show {{name}}"},
                          {"lowAlert", "Alert when low"},
                          {"privacy", "Hide figures"}});
  view["manage"] = {{{"id", "a"}, {"logoSvg", "x"}, {"title", "Alpha"}, {"subtitle", "s"}, {"value", "v"}, {"hidden", false}},
                    {{"id", "b"}, {"logoSvg", "x"}, {"title", "Beta"}, {"subtitle", "s"}, {"value", "v"}, {"hidden", true}}};
  view["settings"]["order"] = {"a", "b"};
  view["settings"]["hidden"] = {"b"};
  view["settings"]["lowAlert"] = true;
  statusdock.writeLine(base::Json{{"type", "update"}, {"view", view}}.dump());
  statusdock.control().sync();
  statusdock.control().requestOk({{"cmd", "click"}, {"label", "Settings"}});
  statusdock.control().advance(1);
  statusdock.control().sync();

  const base::Json snapshot = handoff({{"op", "snapshot"}, {"pid", statusdock.pid()}});
  ASSERT_TRUE(snapshot.is_object());
  base::Json switches = base::Json::array();
  for (const auto& node : snapshot.value("nodes", base::Json::array())) {
    if (node.value("role", "") != "AXCheckBox") continue;
    switches.push_back({node.value("desc", ""), node.value("subrole", ""), node.value("checked", base::Json())});
  }
  EXPECT_EQ(switches, base::Json::parse(R"([["Show Alpha", "AXSwitch", true], ["Show Beta", "AXSwitch", false],
                                            ["Alert when low", "AXSwitch", true], ["Hide figures", "AXSwitch", false]])"))
      << snapshot.dump();
}

TEST_F(OneDesktop, AProgramThatWasKilledIsGoneForTheReaderAtOnce) {
  Program statusdock = startStatusdockWithOpenPanel();
  const auto pid = statusdock.pid();
  statusdock.kill(SIGKILL);
  ASSERT_TRUE(statusdock.wait());
  const base::Json snapshot = handoff({{"op", "snapshot"}, {"pid", pid}});
  EXPECT_EQ(snapshot.value("error", ""), "target_gone") << snapshot.dump();
}

}  // namespace
}  // namespace one_desktop_test
