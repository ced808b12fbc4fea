// The status dot's choice among its five marks, in their order, with the render tree each case
// shows; the two colour rules of a session's state; and the status word of an expanded row.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "apps/desktop/native/agent-island/tests/marks_fixtures.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar_store.h"
#include "apps/desktop/native/agent-island/views/marks/running_mascot_icon.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "testkit/case_name.h"

namespace notchbar::testing {
namespace {

using testkit::PrintTo;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;

std::string hex(const ui::Color& c) { return ui::toHex(c.resolve(ui::Appearance::dark)); }

TEST(SessionColors, AccentAndIdentityShareTheThreeStateColoursAndDifferOnlyInTheirWhite) {
  struct Case {
    const char* phase;
    const char* accent;
    const char* identity;
    bool running;
  };
  const std::vector<Case> cases{
      {"running", "#FF6600FF", "#FF6600FF", true},
      {"needs-interaction", "#00D9C5FF", "#00D9C5FF", false},
      {"error", "#EF4444FF", "#EF4444FF", false},
      {"completed", "#FFFFFFAD", "#FFFFFFEB", false},
      {"thinking", "#FFFFFFAD", "#FFFFFFEB", true},
      {"Running", "#FFFFFFAD", "#FFFFFFEB", true},
      {"", "#FFFFFFAD", "#FFFFFFEB", true},
      {"Completed", "#FFFFFFAD", "#FFFFFFEB", true},
  };
  for (const Case& c : cases) {
    const AgentIslandSession s = sessionIn(c.phase);
    EXPECT_EQ(hex(statusAccentColor(s)), c.accent) << '"' << c.phase << '"';
    EXPECT_EQ(hex(sessionIdentityColor(s)), c.identity) << '"' << c.phase << '"';
    EXPECT_EQ(isRunningSession(s), c.running) << '"' << c.phase << '"';
  }
}

// ---- Which mark the dot shows.

struct DotCase {
  std::string name;
  std::function<StatusDot()> dot;
  double side;  // the dot's frame
  // What the render tree must show.
  std::function<void(const base::Json& tree)> check;
};

StatusDot dotFor(std::string phase, bool compact, bool animation = true, std::optional<double> size = std::nullopt,
                 bool attention = false) {
  StatusDot d;
  d.session = sessionIn(std::move(phase), attention);
  d.compact = compact;
  d.showsRunningAnimation = animation;
  d.size = size;
  return d;
}

std::size_t countKind(const base::Json& tree, const std::string& kind) { return ofKind(tree, kind).size(); }

// A tinted dot: its fill, and its symbol (none: no symbol) with size and colour.
std::function<void(const base::Json&)> tinted(std::string fill, std::string symbol = "", double points = 0,
                                              std::string color = "") {
  return [=](const base::Json& tree) {
    const auto fills = findAll(tree, [&](const base::Json& n) { return n.value("fill", "") == fill; });
    ASSERT_EQ(fills.size(), 1u) << tree.dump();
    EXPECT_EQ(fills[0]["shape"], "circle");
    const auto symbols = ofKind(tree, "symbol");
    if (symbol.empty()) {
      EXPECT_TRUE(symbols.empty());
      return;
    }
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]["symbol"], symbol);
    EXPECT_EQ(symbols[0]["known"], true);
    EXPECT_NEAR(symbols[0]["pointSize"].get<double>(), points, 1e-9);
    EXPECT_EQ(symbols[0]["weight"], "semibold");
    EXPECT_EQ(symbols[0]["color"], color);
  };
}

std::function<void(const base::Json&)> vendorIcon(double side) {
  return [=](const base::Json& tree) {
    EXPECT_EQ(countKind(tree, "AgentIslandSessionVendorIcon"), 1u);
    const auto images = ofKind(tree, "image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]["tint"], "#FF6600FF") << "running, so orange";
    EXPECT_NEAR(frameOf(images[0]).width, 13 * side / 20, 1e-9);
  };
}

std::function<void(const base::Json&)> mascot(bool matched) {
  return [=](const base::Json& tree) {
    EXPECT_EQ(countKind(tree, "WimblyMascotView"), 1u);
    const auto keys = findAll(tree, [](const base::Json& n) { return n.value("key", "") == agentIslandRunningMascotGeometryId; });
    EXPECT_EQ(keys.size(), matched ? 1u : 0u);
  };
}

class DotBranch : public MarksHost, public ::testing::WithParamInterface<DotCase> {};

TEST_P(DotBranch, ShowsItsOneMarkFramedToItsSide) {
  const DotCase& c = GetParam();
  showMark(statusDot(c.dot()), c.side);
  const base::Json tree = dump();
  EXPECT_EQ(frameOf(tree), (ui::Rect{0, 0, c.side, c.side}));
  c.check(tree);
}

StatusDot withGroupAndCompanion() {
  StatusDot d = dotFor("running", false);
  d.session.groupChat = AgentIslandGroupChat{{companionNamed("G0"), companionNamed("G1")}, std::nullopt};
  d.session.companion = companionNamed("Solo");
  return d;
}
StatusDot withCompanion(std::string phase) {
  StatusDot d = dotFor(std::move(phase), true);
  d.session.companion = companionNamed("Solo");
  return d;
}
StatusDot withNamespace() {
  StatusDot d = dotFor("running", true);
  d.runningMascotNamespace = ui::Namespace::global();
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    FiveBranchesInOrder, DotBranch,
    ::testing::Values(
        DotCase{"GroupChatWinsOverCompanion", withGroupAndCompanion, 20,
                [](const base::Json& tree) {
                  EXPECT_EQ(ui::testing::labelled(tree, "G0")["label"], "G0");
                  EXPECT_TRUE(ui::testing::labelled(tree, "Solo").empty());
                }},
        DotCase{"CompanionStatusAvatar", [] { return withCompanion("error"); }, 18,
                [](const base::Json& tree) {
                  EXPECT_EQ(countKind(tree, "AgentIslandCompanionStatusAvatar"), 1u);
                  EXPECT_EQ(frameOf(ui::testing::labelled(tree, "Solo")), (ui::Rect{0, 0, 18, 18}));
                }},
        DotCase{"RunningRoomyShowsVendorMarkAt20", [] { return dotFor("running", false); }, 20, vendorIcon(20)},
        DotCase{"RunningRoomyGivenSize28", [] { return dotFor("running", false, true, 28); }, 28, vendorIcon(28)},
        DotCase{"UnknownPhaseRoomyIsRunning", [] { return dotFor("thinking", false); }, 20, vendorIcon(20)},
        DotCase{"RunningCompactShowsMascot", [] { return dotFor("running", true); }, 18, mascot(false)},
        DotCase{"RunningCompactWithNamespaceMatchesGeometry", withNamespace, 18, mascot(true)},
        DotCase{"CompletedRoomyShowsMascot", [] { return dotFor("completed", false, true, std::nullopt, true); }, 20,
                mascot(false)},
        DotCase{"NeedsInteractionShowsMascot", [] { return dotFor("needs-interaction", true); }, 18, mascot(false)},
        DotCase{"ErrorNeverAMascot", [] { return dotFor("error", true); }, 18,
                tinted("#EF444421", "exclamationmark.triangle", 9, "#EF4444F5")},
        DotCase{"RunningWithoutAnimationPlainOrangeDot", [] { return dotFor("running", false, false); }, 20,
                tinted("#FF660021")},
        DotCase{"CompletedWithoutAnimationFaintCheck", [] { return dotFor("completed", true, false); }, 18,
                tinted("#FFFFFF0E", "checkmark", 9.9, "#FFFFFF87")},
        DotCase{"NeedsInteractionWithoutAnimationBubble", [] { return dotFor("needs-interaction", false, false); }, 20,
                tinted("#00D9C521", "questionmark.bubble", 11, "#00D9C5F5")},
        DotCase{"Size24ScalesTheSymbol", [] { return dotFor("error", false, false, 24); }, 24,
                tinted("#EF444421", "exclamationmark.triangle", 12, "#EF4444F5")}),
    testkit::CaseName());

class DotMascot : public MarksHost {};

TEST_F(DotMascot, TheMascotShownIsTheOneOfThePhasesState) {
  struct Case {
    const char* phase;
    AgentIslandMascotAnimationState state;
  };
  for (const Case& c : {Case{"running", AgentIslandMascotAnimationState::working},
                        Case{"completed", AgentIslandMascotAnimationState::completed},
                        Case{"needs-interaction", AgentIslandMascotAnimationState::waitingApproval}}) {
    SCOPED_TRACE(c.phase);
    showMark(agentIslandMascotView("wimbly", c.state, 18).frame(18, 18), 18);
    const base::Json expected = ofKind(dump(), "WimblyMascotView").at(0);
    showMark(statusDot(dotFor(c.phase, true)), 18);
    EXPECT_EQ(ofKind(dump(), "WimblyMascotView").at(0), expected);
  }
}

// A dot built again from the same session is the same view: nothing is measured or placed
// anew, the decoded photo and the parsed vendor mark included.
TEST_F(DotMascot, BuiltAgainFromTheSameSessionNothingIsLaidOutAgain) {
  AgentIslandCompanionAvatarStore::shared().clear();
  StatusDot photo = dotFor("running", false);
  photo.session.companion = companionNamed("Sun");
  photo.session.companion->imageJpeg = base64Of(jpegBytes());
  StatusDot group = dotFor("completed", false);
  group.session.groupChat = AgentIslandGroupChat{{companionNamed("A"), companionNamed("B"), companionNamed("C")}, std::nullopt};
  for (const auto& [name, d] : std::vector<std::pair<std::string, StatusDot>>{
           {"vendor mark", dotFor("running", false)},
           {"companion photo", photo},
           {"group", group},
           {"tinted dot", dotFor("error", false, false)}}) {
    SCOPED_TRACE(name);
    show(statusDot(d), {20, 20});
    setAnimationsActive(false);
    advance(1);
    host().setRoot(statusDot(d));
    settle();
    EXPECT_EQ(host().lastLayoutStats().sizesMeasured, 0);
    EXPECT_EQ(host().lastLayoutStats().viewsPlaced, 0);
  }
}

// ---- The status word.

TEST(SessionStatusWord, EachPhaseSaysItsWordInItsAccentAndNeverTruncates) {
  AgentIslandStrings strings;
  strings.input = "Input";
  strings.done = "Done";
  strings.error = "Error";
  strings.running = "Beschäftigt mit einer sehr langen Aufgabe";
  struct Case {
    const char* phase;
    bool attention;
    const char* word;
    const char* color;
  };
  const std::vector<Case> cases{
      {"needs-interaction", false, "Input", "#00D9C5D9"},
      {"completed", true, "Done", "#FFFFFFA5"},
      {"completed", false, "Done", "#FFFFFF93"},
      {"error", true, "Error", "#EF4444F2"},
      {"thinking", false, "Beschäftigt mit einer sehr langen Aufgabe", "#FFFFFF93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // Offered less width than the word needs: it keeps its whole width on one line.
    const ui::RenderTree tree =
        ui::RenderTree::layout(ui::hStack({sessionStatusLabel(sessionIn(c.phase, c.attention), strings)}).frame(30, 40),
                               {30, 40});
    const base::Json text = ui::testing::textNode(tree.dump(), c.word);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text["color"], c.color);
    EXPECT_EQ(text["font"]["size"], 11.0);
    EXPECT_EQ(text["font"]["weight"], "regular");
    EXPECT_EQ(text["lines"], 1);
    EXPECT_EQ(text["truncated"], false);
    const auto frames = findAll(tree.dump(), [](const base::Json& n) {
      return n["kind"] == "frame" && n.contains("frame") && n["frame"][3] == 20.0;
    });
    EXPECT_FALSE(frames.empty()) << "in a frame 20 high";
  }
}

}  // namespace
}  // namespace notchbar::testing
