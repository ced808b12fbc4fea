// The rules that decide whether a login window may receive a password, and the bounded walk
// that reads its windows: every surprise refuses the whole snapshot.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_unlock_profile.h"

namespace credentials {
namespace {

using Node = MacUnlockProfile::Node;
using Nodes = MacUnlockProfile::Nodes;

Node node(std::optional<int> parent, std::string role, std::string identifier = "") {
  Node n;
  n.parent = parent;
  n.role = std::move(role);
  n.identifier = std::move(identifier);
  n.enabled = true;
  return n;
}

// The password presentation: window, group, label, field, go button.
Nodes passwordWindow() {
  Node label = node(1, "AXStaticText", "FocusedUser");
  label.matchesAccount = true;
  Node field = node(1, "AXTextField", "UserPasswordTextField");
  field.subrole = "AXSecureTextField";
  field.writable = true;
  Node go = node(1, "AXButton", "LUIBUTTON_GO");
  go.press = true;
  return {node(std::nullopt, "AXWindow", "login"), node(0, "AXGroup"), label, field, go};
}

Nodes accountWindow() {
  Nodes nodes = passwordWindow();
  nodes.resize(3);
  return nodes;
}

TEST(MacUnlockProfile, ThePasswordPresentationGivesFieldLabelAndButton) {
  const auto selection = MacUnlockProfile::select(passwordWindow());
  ASSERT_TRUE(selection);
  EXPECT_EQ(selection->field, 3);
  EXPECT_EQ(selection->button, 4);
  EXPECT_EQ(selection->label, 2);
  EXPECT_EQ(MacUnlockProfile::presentationLabel(accountWindow()).value(), 2);
}

TEST(MacUnlockProfile, EveryUnexpectedShapeRefusesTheRuleItBreaks) {
  struct Case {
    const char* name;
    std::function<void(Nodes&)> change;
    bool selectField;
    bool select;
  };
  const std::vector<Case> cases = {
      {"a sheet anywhere", [](Nodes& n) { n.push_back(node(0, "AXSheet")); }, false, false},
      {"a dialog subrole", [](Nodes& n) { n[1].subrole = "AXSystemDialog"; }, false, false},
      {"a pop-up button", [](Nodes& n) { n.push_back(node(1, "AXPopUpButton")); }, false, false},
      {"window without its identifier", [](Nodes& n) { n[0].identifier = ""; }, false, false},
      {"two account labels", [](Nodes& n) { n.push_back(n[2]); }, false, false},
      {"a label of another account", [](Nodes& n) { n[2].matchesAccount = false; }, false, false},
      {"a label that is not static text", [](Nodes& n) { n[2].role = "AXButton"; }, false, false},
      {"no label at all", [](Nodes& n) { n[2].identifier = ""; }, true, true},
      {"a second text field", [](Nodes& n) { n.push_back(node(1, "AXTextField", "UserNameTextField")); }, false, false},
      {"a field that is not secure", [](Nodes& n) { n[3].subrole = ""; }, false, false},
      {"a field that cannot be written", [](Nodes& n) { n[3].writable = false; }, false, false},
      {"a disabled field", [](Nodes& n) { n[3].enabled = false; }, false, false},
      {"a go button under another parent", [](Nodes& n) { n[4].parent = 0; }, false, false},
      {"a disabled go button", [](Nodes& n) { n[4].enabled = false; }, true, false},
      {"a go button without its press", [](Nodes& n) { n[4].press = false; }, true, false},
      {"no go button yet", [](Nodes& n) { n.pop_back(); }, true, false},
      {"two go buttons", [](Nodes& n) { n.push_back(n[4]); }, false, false},
  };
  for (const auto& c : cases) {
    Nodes nodes = passwordWindow();
    c.change(nodes);
    EXPECT_EQ(MacUnlockProfile::selectField(nodes).ok(), c.selectField) << c.name;
    EXPECT_EQ(MacUnlockProfile::select(nodes).ok(), c.select) << c.name;
    if (!c.select) {
      EXPECT_EQ(MacUnlockProfile::select(nodes).error(), CredentialError::unlockUnavailable) << c.name;
    }
  }
}

TEST(MacUnlockProfile, TheAccountPresentationNeedsItsLabelAndNothingToTypeInto) {
  Nodes noLabel = accountWindow();
  noLabel[2].identifier = "";
  EXPECT_FALSE(MacUnlockProfile::presentationLabel(noLabel));
  Nodes reset = accountWindow();
  reset.push_back(node(0, "AXButton", "ResetUsingRecoveryButton"));
  EXPECT_FALSE(MacUnlockProfile::presentationLabel(reset));
  EXPECT_FALSE(MacUnlockProfile::presentationLabel(passwordWindow()));
}

TEST(MacUnlockProfile, OneWindowMustShowAPresentationAndBareLoginWindowsAreSkipped) {
  const Nodes bare = {node(std::nullopt, "AXWindow", "login")};
  EXPECT_EQ(MacUnlockProfile::selectWindow({bare, passwordWindow()}).value(), 1U);
  EXPECT_FALSE(MacUnlockProfile::selectWindow({passwordWindow(), accountWindow()}));
  EXPECT_FALSE(MacUnlockProfile::selectWindow({bare}));
  const Nodes foreign = {node(std::nullopt, "AXWindow", "other")};
  EXPECT_FALSE(MacUnlockProfile::selectWindow({foreign, passwordWindow()}));
}

using Collected = MacUnlockWindowCollector::Collected<int>;

// A tree of numbered elements: children by element; 100 to 104 form the password presentation
// and every other element is a group.
struct Tree {
  std::map<int, std::vector<int>> children;
  double clock = 0;
  double tick = 0;  // seconds each reading of the clock moves it

  Result<Collected> collect(std::vector<int> windows, std::optional<int> cleanup = std::nullopt);
};

Result<Collected> Tree::collect(std::vector<int> windows, std::optional<int> cleanup) {
  return MacUnlockWindowCollector::collect<int>(
      windows, cleanup, [this] { return clock += tick; }, [](const int& a, const int& b) { return a == b; },
      [](const int& e, std::optional<int> parent) -> Result<Node> {
        // Elements 100 to 104 are the password presentation's own.
        if (e < 100 || e > 104) return parent ? node(parent, "AXGroup") : passwordWindow()[0];
        Nodes shape = passwordWindow();
        return Node{shape[static_cast<std::size_t>(e - 100)]};
      },
      [this](const int& e) -> Result<std::vector<int>> { return children[e]; });
}

TEST(MacUnlockWindowCollector, WalksDepthFirstAndReturnsTheChosenWindow) {
  Tree tree;
  tree.children = {{100, {101}}, {101, {102, 103, 104}}};
  auto collected = tree.collect({1, 100});
  ASSERT_TRUE(collected);
  EXPECT_EQ(collected->elements, (std::vector<int>{100, 101, 102, 103, 104}));
  EXPECT_EQ(collected->nodes, passwordWindow());
}

TEST(MacUnlockWindowCollector, RefusesWhatCouldLoopOrGrowWithoutEnd) {
  struct Case {
    const char* name;
    std::map<int, std::vector<int>> children;
    std::vector<int> windows;
    std::optional<int> cleanup;
    double tick = 0;
  };
  std::map<int, std::vector<int>> deep;
  for (int i = 1; i <= 13; ++i) deep[i] = {i + 1};
  std::map<int, std::vector<int>> wide{{1, {}}};
  for (int i = 2; i <= 257; ++i) wide[1].push_back(i);
  const std::vector<Case> cases = {
      {"no window", {}, {}, std::nullopt},
      {"seventeen windows", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, std::nullopt},
      {"an element that is its own child", {{1, {1}}}, {1}, std::nullopt},
      {"an element under two parents", {{1, {2, 3}}, {2, {4}}, {3, {4}}}, {1}, std::nullopt},
      {"an element at depth 13", deep, {1}, std::nullopt},
      {"the 257th element", wide, {1}, std::nullopt},
      {"a cleanup window no longer listed", {}, {1}, 2},
      {"a cleanup window listed twice", {}, {1, 1}, 1},
      {"a walk past two seconds", {{100, {101}}, {101, {102, 103, 104}}}, {100}, std::nullopt, 0.5},
  };
  for (const auto& c : cases) {
    Tree tree{c.children, 0, c.tick};
    const auto collected = tree.collect(c.windows, c.cleanup);
    ASSERT_FALSE(collected) << c.name;
    EXPECT_EQ(collected.error(), CredentialError::unlockUnavailable) << c.name;
  }
}

}  // namespace
}  // namespace credentials
