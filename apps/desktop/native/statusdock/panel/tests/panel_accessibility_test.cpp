// The panel as assistive technology reads it: an automation client of the accessibility
// interface (deskhand's handoff snapshot, run in this process against this process's own
// windows) lists the panel's elements with their roles, labels, values and hints (their help
// texts where they give no hint of their own), and presses one by its reference.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/handoff_snapshot.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/accessibility.h"
#include "platform/applications.h"
#include "platform/virtual_clock.h"

namespace statusdock::panel {
namespace {

// One listed node as the table shows it.
struct Node {
  std::string role;
  std::string desc;   // the label ("-" for none)
  std::string value;  // "-" for none
  std::string help;   // the hint ("-" for none)
  bool operator==(const Node&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Node& n) {
  return os << n.role << " | " << n.desc << " | " << n.value << " | " << n.help;
}

class PanelAccessibility : public testing::OpenPanel {
 protected:
  base::Json snapshot() {
    const auto reply =
        deskhand::handoff::snapshot({{"op", "snapshot"}, {"pid", platform::currentProcessId()}});
    if (!reply.text) return nullptr;
    return base::Json::parse(*reply.text);
  }
  static std::vector<Node> table(const base::Json& snap) {
    std::vector<Node> out;
    for (const auto& n : snap.at("nodes")) {
      out.push_back({n.at("role"), n.value("desc", "-"), n.value("value", "-"), n.value("help", "-")});
    }
    return out;
  }
};

TEST_F(PanelAccessibility, TheMainAndGatePagesReadAsTheirElementsWithRolesLabelsValuesAndHints) {
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = {{"openApp", "Open app"}, {"settings", "Settings"}, {"refresh", "Refresh"},
                  {"remoteControlTitle", "Controlled remotely"}, {"gateTitle", "Sign in"}};
  v["headlineSecondary"] = "3 of 5 used";
  v["remotelyControlled"] = true;
  v["remoteControllerNames"] = {"Ann", "Bo"};
  struct Case {
    bool gate;
    std::vector<Node> expected;
  };
  const Node card{"AXButton", "Controlled remotely, Ann \u00B7 Bo", "-", "Settings"};
  const std::vector<Case> cases = {
      {false,
       {{"AXButton", "Refresh", "-", "Refresh \u2318R"},
        card,
        {"AXHeading", "-", "All good, 3 of 5 used", "-"},
        {"AXButton", "A", "-", "-"},
        {"AXButton", "tabUnread", "-", "-"},
        {"AXButton", "tabOngoing", "-", "-"},
        {"AXButton", "tabUsage", "-", "-"},
        {"AXButton", "T, $1.50", "-", "T"},
        {"AXButton", "expandUsage", "-", "-"},
        {"AXButton", "Open app", "-", "-"},
        {"AXButton", "Settings", "-", "Settings \u2318,"}}},
      {true,
       {card,
        {"AXHeading", "-", "Sign in", "-"},
        {"AXStaticText", "-", "gateBody", "-"},
        {"AXButton", "Open app", "-", "-"},
        {"AXButton", "Settings", "-", "Settings \u2318,"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gate ? "gate page" : "main page");
    base::Json shown = v;
    if (c.gate) shown["gate"] = "signin";
    open(shown);
    const base::Json snap = snapshot();
    ASSERT_TRUE(snap.is_object());
    EXPECT_EQ(snap.at("pid"), platform::currentProcessId());
    std::vector<Node> got = table(snap);
    // Texts drawn for the eye only (numbers, the age line) are left out of the table.
    std::erase_if(got, [&](const Node& n) {
      return n.role == "AXStaticText" && std::find(c.expected.begin(), c.expected.end(), n) == c.expected.end();
    });
    EXPECT_EQ(got, c.expected);
    close();
  }
}

TEST_F(PanelAccessibility, PressingAnElementByItsReferenceDoesWhatAClickDoes) {
  open(statusdock::testing::validViewJson());
  const base::Json snap = snapshot();
  ASSERT_TRUE(snap.is_object());
  std::string ref;
  for (const auto& n : snap.at("nodes")) {
    if (n.value("desc", "") == "Open app") ref = n.at("ref");
  }
  ASSERT_FALSE(ref.empty());
  platform::ax::Element app = platform::ax::application(platform::currentProcessId());
  platform::ax::Value windows;
  ASSERT_EQ(platform::ax::copyAttributeValue(app, "AXWindows", windows), platform::ax::Error::success);
  ASSERT_EQ(windows.as<platform::ax::ValueList>()->size(), 1U) << "the panel is the one window";
  platform::ax::Element element = *windows.as<platform::ax::ValueList>()->front().as<platform::ax::Element>();
  for (std::size_t start = 0; start <= ref.size();) {
    const std::size_t dot = std::min(ref.find('.', start), ref.size());
    platform::ax::Value children;
    ASSERT_EQ(platform::ax::copyAttributeValue(element, "AXChildren", children), platform::ax::Error::success);
    element = *children.as<platform::ax::ValueList>()->at(std::stoul(ref.substr(start, dot - start))).as<platform::ax::Element>();
    start = dot + 1;
  }
  std::vector<std::string> actions;
  ASSERT_EQ(platform::ax::copyActionNames(element, actions), platform::ax::Error::success);
  EXPECT_EQ(actions, std::vector<std::string>{"AXPress"});
  output.out.clear();
  EXPECT_EQ(platform::ax::performAction(element, "AXShowMenu"), platform::ax::Error::actionUnsupported);
  ASSERT_EQ(platform::ax::performAction(element, "AXPress"), platform::ax::Error::success);
  ASSERT_TRUE(clock.advance(platform::seconds(1)));
  ASSERT_GE(output.out.size(), 2U);
  EXPECT_EQ(output.out[0], "{\"type\":\"open-app\"}\n");
  EXPECT_EQ(output.out[1], "{\"open\":false,\"type\":\"panel\"}\n") << "the panel closes, as after a click";
  EXPECT_EQ(platform::ax::performAction(element, "AXPress"), platform::ax::Error::invalidElement)
      << "a closed panel offers nothing";
}

// On the manage page the status-text choice reads as a radio group titled by its label, holding
// one radio button per mode, named by its text and checked when it is the host's choice.
TEST_F(PanelAccessibility, TheStatusTextChoiceReadsAsARadioGroupOfCheckedRadioButtons) {
  struct Radio {
    std::string role;
    std::string desc;
    std::optional<bool> checked;
    bool operator==(const Radio&) const = default;
  };
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = {{"statusIcon", "Status icon"},           {"statusIconMode.icon", "Icon only"},
                  {"statusIconMode.lowest", "Lowest"},     {"statusIconMode.today", "Spent today"},
                  {"statusIconMode.task", "Current task"}};
  v["settings"]["statusText"] = "today";
  openOn(v, Page::manage());
  const base::Json snap = snapshot();
  ASSERT_TRUE(snap.is_object());
  std::vector<Radio> got;
  for (const auto& n : snap.at("nodes")) {
    const std::string role = n.at("role");
    if (role != "AXRadioGroup" && role != "AXRadioButton") continue;
    got.push_back({role, n.value("desc", "-"),
                   n.contains("checked") ? std::optional(n["checked"].get<bool>()) : std::nullopt});
  }
  const std::vector<Radio> expected{{"AXRadioGroup", "Status icon", std::nullopt},
                                    {"AXRadioButton", "Icon only", false},
                                    {"AXRadioButton", "Lowest", false},
                                    {"AXRadioButton", "Spent today", true},
                                    {"AXRadioButton", "Current task", false}};
  ASSERT_EQ(got.size(), expected.size()) << snap.dump();
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << i << ": " << got[i].desc;
}

}  // namespace
}  // namespace statusdock::panel
