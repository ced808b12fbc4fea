// One session card of the expanded island in the render tree and under the pointer: what it
// draws in each phase (marker, title line and its trailing item, summary, decision buttons,
// fill and outline), what clicks on its parts call (found by their accessibility labels, with
// the card inside a view that takes every other click), how hover brightens the card and the
// decision capsules, how a capsule fits its label, and which differences make a row draw anew.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/expanded_session_row.h"
#include "apps/desktop/native/agent-island/views/expanded/row/card_rules.h"
#include "platform/virtual_clock.h"
#include "testkit/case_name.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/tests/dump_queries.h"
#include "ui/window_hosting.h"

namespace notchbar::session_row_test {
namespace {

using platform::app::AccessibleElement;
using testkit::PrintTo;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::textNode;

constexpr double kStartedAt = 1.7e12;
constexpr double kUpdatedAt = kStartedAt + 65000;  // "1m"
constexpr double kWidth = 440;
constexpr double kHeight = 160;

AgentIslandStrings strings() {
  AgentIslandStrings s = AgentIslandStrings::fallback();
  s.alwaysAllowForSession = "Allow for this session";
  return s;
}

AgentIslandCompanion companion(std::string name, std::string hue, std::optional<std::string> groupName = std::nullopt) {
  AgentIslandCompanion c;
  c.name = std::move(name);
  c.hue = std::move(hue);
  c.glyph = c.name.substr(0, 1);
  c.glyphIsInitial = true;
  c.groupName = std::move(groupName);
  return c;
}

AgentIslandSession session(std::string phase) {
  AgentIslandSession s;
  s.sessionId = "s1";
  s.title = "Fix the build";
  s.projectName = "notchbar";
  s.phase = std::move(phase);
  s.agentKind = "codex";
  s.detail = "Editing main.cpp";
  s.startedAt = kStartedAt;
  return s;
}

void needsPermission(AgentIslandSession& s, bool forSession) {
  s.phase = "needs-interaction";
  s.detail = "Run npm install?";
  s.interactionKind = "permission";
  s.permissionAction = AgentIslandPermissionAction{"req-7", forSession};
}

std::string hex(double opacity, double r = 1, double g = 1, double b = 1) { return ui::toHex({r, g, b, opacity}); }

// Every element, depth first.
void flatten(const std::vector<AccessibleElement>& elements, std::vector<AccessibleElement>& out) {
  for (const auto& e : elements) {
    out.push_back(e);
    flatten(e.children, out);
  }
}

class SessionRow : public ::testing::Test {
 protected:
  void show(AgentIslandSession s) {
    ExpandedSessionRow row{std::move(s),
                           kUpdatedAt,
                           strings(),
                           "wimbly",
                           [this] { log.push_back("focus"); },
                           [this](const AgentIslandPermissionAction& a, const std::string& decision) {
                             log.push_back("permission " + a.requestId + " " + decision);
                           },
                           [this](const std::string& action, const std::string& id) {
                             log.push_back("completion " + action + " " + id);
                           }};
    // The island behind the card takes every click the card leaves.
    ui::View shown = ui::zStack({ui::fillRect(ui::Color::black()).onTap([this] { log.push_back("island"); }),
                                 expandedSessionRow(row).frame(kWidth, kHeight, ui::Alignment::top())});
    host_ = std::make_shared<ui::ViewHost>(std::move(shown), ui::Size{kWidth, kHeight});
    hosting_ = std::make_unique<ui::WindowHosting>(host_);
    settle();
  }
  void settle() { ASSERT_TRUE(clock_.advance(platform::Duration::zero())); }
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  base::Json dump() const { return host_->dump(); }
  ui::ViewHost& host() { return *host_; }

  std::vector<AccessibleElement> elements() const {
    std::vector<AccessibleElement> out;
    flatten(*hosting_->accessibility().elements(), out);
    return out;
  }
  // The innermost element with the label and role: a card's own buttons before the card.
  std::optional<AccessibleElement> element(const std::string& label, const std::string& role = "AXButton") const {
    std::optional<AccessibleElement> found;
    for (const auto& e : elements())
      if (e.label == label && e.role == role) found = e;
    return found;
  }
  std::vector<std::string> buttonLabels() const {
    std::vector<std::string> out;
    for (const auto& e : elements())
      if (e.role == "AXButton" && !e.label.empty()) out.push_back(e.label);
    return out;
  }
  void click(ui::Point p) {
    host_->pointer({ui::PointerPhase::moved, p});
    host_->pointer({ui::PointerPhase::down, p});
    host_->pointer({ui::PointerPhase::up, p});
    settle();
  }
  void hover(ui::Point p) {
    host_->pointer({ui::PointerPhase::moved, p});
    settle();
  }
  static ui::Point centre(const platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  // The card's rounded rectangle: its fill and its outline.
  std::string cardFill() const { return cardShape("fill"); }
  std::string cardStroke() const { return cardShape("stroke"); }
  std::string cardShape(const std::string& paint) const {
    const auto shapes = findAll(dump(), [&](const base::Json& n) {
      return n.value("shape", "") == "roundedRectangle(continuous)" && n.contains(paint) && n["frame"][2] == kWidth;
    });
    return shapes.empty() ? "none" : shapes.front()[paint].get<std::string>();
  }
  // The capsule behind a decision button's label.
  std::string capsuleFill(const std::string& label) const {
    const auto e = element(label);
    if (!e) return "none";
    const auto fills = findAll(dump(), [&](const base::Json& n) {
      return n.value("kind", "") == "shape" && n.contains("fill") && std::abs(frameOf(n).x - e->frame.x) < 0.01 &&
             std::abs(frameOf(n).width - e->frame.width) < 0.01;
    });
    return fills.empty() ? "none" : fills.front()["fill"].get<std::string>();
  }
  bool hasKind(const std::string& kind) const {
    return !findAll(dump(), [&](const base::Json& n) { return n.value("kind", "") == kind; }).empty();
  }

  std::vector<std::string> log;

 private:
  platform::VirtualClock clock_;
  std::shared_ptr<ui::ViewHost> host_;
  std::unique_ptr<ui::WindowHosting> hosting_;
};

// ---- Each phase in the render tree

struct PhaseCase {
  std::string name;
  std::function<void(AgentIslandSession&)> edit;
  std::string titleLine;        // as drawn, with its suffix
  double suffixOpacity;         // of the suffix's white; 0 for none
  std::string trailing;         // the status word, "capsule:<label>", or "" for nothing
  std::string summary;
  std::string marker;           // "symbol:<name>" or "kind:<component>"
  std::vector<std::string> buttons;  // the card's buttons, in reading order
  double fill;
  double strokeOpacity;
  ui::Rgba accent;
};

constexpr ui::Rgba kOrange{1, 0.4, 0, 1};
constexpr ui::Rgba kBlue{0, 0.851, 0.773, 1};
constexpr ui::Rgba kRed{0.937, 0.267, 0.267, 1};
constexpr ui::Rgba kGrey{1, 1, 1, 0.68};

std::vector<PhaseCase> phaseCases() {
  using S = AgentIslandSession;
  const std::vector<std::string> card{"Fix the build"};
  return {
      {"Running", [](S&) {}, "Fix the build", 0, "Running", "Editing main.cpp", "kind:AgentIslandSessionVendorIcon", card,
       0.035, 0, kOrange},
      {"PlanReview", [](S& s) {
         s.phase = "needs-interaction";
         s.detail = "";
         s.interactionKind = "plan_review";
       }, "Fix the build", 0, "capsule:Review", "Awaiting plan review", "symbol:questionmark.bubble",
       {"Fix the build", "Review"}, 0.065, 0.18, kBlue},
      {"Question", [](S& s) {
         s.phase = "needs-interaction";
         s.detail = "";
         s.interactionKind = "ask_user_question";
       }, "Fix the build", 0, "capsule:Review", "Awaiting your reply", "symbol:questionmark.bubble",
       {"Fix the build", "Review"}, 0.065, 0.18, kBlue},
      {"GenericInput", [](S& s) {
         s.phase = "needs-interaction";
         s.detail = "Pick a branch";
       }, "Fix the build", 0, "capsule:Review", "Pick a branch", "symbol:questionmark.bubble", {"Fix the build", "Review"},
       0.065, 0.18, kBlue},
      {"PermissionOnce", [](S& s) { needsPermission(s, false); }, "Fix the build", 0, "Input", "Run npm install?",
       "symbol:questionmark.bubble", {"Fix the build", "Deny", "Allow once"}, 0.065, 0.18, kBlue},
      {"PermissionForSession", [](S& s) { needsPermission(s, true); }, "Fix the build", 0, "Input", "Run npm install?",
       "symbol:questionmark.bubble", {"Fix the build", "Deny", "Allow for this session", "Allow once"}, 0.065, 0.18,
       kBlue},
      {"Completed", [](S& s) {
         s.phase = "completed";
         s.completionToken = "tok-1";
         s.messagePreview = AgentIslandActivityLine{"m", "user", "Ship it"};
       }, "Fix the build", 0, "Done", "Ship it", "symbol:checkmark", card, 0.035, 0, kGrey},
      {"Error", [](S& s) {
         s.phase = "error";
         s.detail = "";
         s.activityLines = {{"l", "tool", "npm ERR! 404"}};
       }, "Fix the build", 0, "Error", "npm ERR! 404", "symbol:exclamationmark.triangle", card, 0.035, 0, kRed},
      {"CompanionRunning", [](S& s) { s.companion = companion(" Ada ", "teal", " Design "); }, "Ada \u00B7 Design", 0.42,
       "Running", "Editing main.cpp", "kind:AgentIslandCompanionStatusAvatar", {"Ada"}, 0.035, 0, kOrange},
      {"CompanionCompleted", [](S& s) {
         s.phase = "completed";
         s.companion = companion("Ada", "teal", "   ");
       }, "Ada", 0, "", "Completed", "kind:AgentIslandCompanionStatusAvatar", {"Ada"}, 0.035, 0, kGrey},
      {"GroupChat", [](S& s) {
         s.title = "Design review";
         s.groupChat = AgentIslandGroupChat{{companion("Ada", "teal"), companion("Bo", "orange")}, "@design"};
       }, "Design review \u00B7 @design", 0.65, "Running", "Editing main.cpp", "label:Bo", {"Design review"}, 0.035, 0,
       kOrange},
      {"GroupChatCompleted", [](S& s) {
         s.phase = "completed";
         s.title = "Design review";
         s.groupChat = AgentIslandGroupChat{{companion("Ada", "teal")}, std::nullopt};
       }, "Design review", 0, "", "Completed", "label:Ada", {"Design review"}, 0.035, 0, kGrey},
  };
}

class EachPhase : public SessionRow, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(EachPhase, DrawsItsMarkerTitleLineSummaryButtonsAndOutline) {
  const PhaseCase& c = GetParam();
  AgentIslandSession s = session("running");
  c.edit(s);
  show(s);
  const base::Json tree = dump();
  const base::Json title = textNode(tree, c.titleLine);
  ASSERT_TRUE(title.contains("frame")) << c.titleLine;
  ASSERT_EQ(title["runs"].size(), c.suffixOpacity > 0 ? 2u : 1u);
  EXPECT_EQ(title["runs"][0]["color"], hex(0.92));
  if (c.suffixOpacity > 0) {
    EXPECT_EQ(title["runs"][1]["color"], hex(c.suffixOpacity));
  }
  EXPECT_TRUE(textNode(tree, c.summary).contains("frame")) << c.summary;
  for (const std::string word : {"Running", "Input", "Done", "Error"}) {
    EXPECT_EQ(textNode(tree, word).contains("frame"), word == c.trailing) << word;
  }
  EXPECT_EQ(element("Review").has_value(), c.trailing == "capsule:Review");
  const std::string kind = c.marker.substr(0, c.marker.find(':'));
  const std::string what = c.marker.substr(c.marker.find(':') + 1);
  if (kind == "symbol") {
    EXPECT_FALSE(findAll(tree, [&](const base::Json& n) { return n.value("symbol", "") == what; }).empty());
  } else if (kind == "kind") {
    EXPECT_TRUE(hasKind(what));
  } else {
    EXPECT_FALSE(findAll(tree, [&](const base::Json& n) { return n.value("label", "") == what; }).empty());
  }
  EXPECT_EQ(buttonLabels(), c.buttons);
  EXPECT_EQ(cardFill(), hex(c.fill));
  ui::Rgba accent = c.accent;
  accent.a *= c.strokeOpacity;
  EXPECT_EQ(cardStroke(), ui::toHex(accent));
}

INSTANTIATE_TEST_SUITE_P(Phases, EachPhase, ::testing::ValuesIn(phaseCases()), testkit::CaseName());

TEST_F(SessionRow, TheCardsTooltipSaysWhereAndHowLongAndTheTitlesTooltipNamesTheGroup) {
  AgentIslandSession s = session("running");
  s.companion = companion("Ada", "teal", "Design");
  show(s);
  const auto card = element("Ada");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->hint, "notchbar \u00B7 Codex \u00B7 1m");
  EXPECT_EQ(card->value, "Editing main.cpp");
  EXPECT_FALSE(findAll(dump(), [](const base::Json& n) { return n.value("help", "") == "Ada \u00B7 Design"; }).empty());

  // A group's mention takes the suffix's place; the title's tooltip still names the group.
  s.groupChat = AgentIslandGroupChat{{companion("Bo", "orange")}, "@all"};
  show(s);
  const base::Json title = textNode(dump(), "Ada \u00B7 @all");
  ASSERT_TRUE(title.contains("runs"));
  EXPECT_EQ(title["runs"][1]["color"], hex(0.65));
  EXPECT_FALSE(findAll(dump(), [](const base::Json& n) { return n.value("help", "") == "Ada \u00B7 Design"; }).empty());

  needsPermission(s, false);
  s.companion.reset();
  s.groupChat.reset();
  show(s);
  const auto prompt = element("Fix the build", "AXGroup");
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->hint, "Fix the build \u00B7 notchbar \u00B7 Codex \u00B7 1m");
}

TEST_F(SessionRow, TheSummaryLineMarksThePersonsWordsAndItsTooltipKeepsEveryLine) {
  struct Case {
    std::string name;
    std::optional<AgentIslandActivityLine> preview;
    std::string detail;
    std::string shown;
    std::string tooltip;
    bool person;
    double opacity;
  };
  for (const Case& c : std::vector<Case>{
           // A preview is folded before it is chosen; a detail only when it is shown.
           {"Person", AgentIslandActivityLine{"m", "user", "Use the\n  fast path"}, "", "Use the fast path",
            "Use the fast path", true, 0.78},
           {"Assistant", AgentIslandActivityLine{"m", "assistant", "$ make\ntest"}, "", "make test", "make test", false,
            0.62},
           {"Detail", std::nullopt, "$ Editing\n  main.cpp ", "Editing main.cpp", "Editing\n  main.cpp", false, 0.62},
       }) {
    SCOPED_TRACE(c.name);
    AgentIslandSession s = session("running");
    s.messagePreview = c.preview;
    if (!c.detail.empty()) s.detail = c.detail;
    show(s);
    const base::Json tree = dump();
    const base::Json text = textNode(tree, c.shown);
    ASSERT_TRUE(text.contains("frame"));
    EXPECT_EQ(text["color"], hex(c.opacity));
    EXPECT_EQ(text["lines"], 1);
    EXPECT_EQ(findAll(tree, [](const base::Json& n) { return n.value("symbol", "") == "person.fill"; }).size(),
              c.person ? 1u : 0u);
    EXPECT_FALSE(findAll(tree, [&](const base::Json& n) { return n.value("help", "") == c.tooltip; }).empty());
  }
}

// ---- Clicks

enum class Where { label, decisionGap };

struct ClickCase {
  std::string name;
  std::function<void(AgentIslandSession&)> edit;
  Where where;
  std::string label;
  std::vector<std::string> calls;
};

std::vector<ClickCase> clickCases() {
  using S = AgentIslandSession;
  const auto permission = [](bool forSession) { return [forSession](S& s) { needsPermission(s, forSession); }; };
  const auto input = [](S& s) {
    s.phase = "needs-interaction";
    s.interactionKind = "ask_user_question";
  };
  const auto completed = [](S& s) {
    s.phase = "completed";
    s.completionToken = "tok-1";
  };
  return {
      {"RunningCardFocuses", [](S&) {}, Where::label, "Fix the build", {"focus"}},
      {"ErrorCardFocuses", [](S& s) { s.phase = "error"; }, Where::label, "Fix the build", {"focus"}},
      {"CompletedCardFocuses", completed, Where::label, "Fix the build", {"focus"}},
      {"ReviewCapsuleFocusesOnce", input, Where::label, "Review", {"focus"}},
      {"InputCardFocuses", input, Where::label, "Fix the build", {"focus"}},
      {"PromptTitleFocuses", permission(true), Where::label, "Fix the build", {"focus"}},
      {"Deny", permission(true), Where::label, "Deny", {"permission req-7 deny"}},
      {"AllowForSession", permission(true), Where::label, "Allow for this session", {"permission req-7 allowForSession"}},
      {"AllowOnce", permission(true), Where::label, "Allow once", {"permission req-7 allow"}},
      {"AllowOnceWithoutSessionGrant", permission(false), Where::label, "Allow once", {"permission req-7 allow"}},
      // Between the deny and allow capsules: the card spends the click, the island never sees it.
      {"PromptCardElsewhereDoesNothing", permission(false), Where::decisionGap, "", {}},
  };
}

class Clicks : public SessionRow, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, CallTheRowsClosuresWithTheDecisionAndThePrompt) {
  const ClickCase& c = GetParam();
  AgentIslandSession s = session("running");
  c.edit(s);
  show(s);
  if (c.where == Where::label) {
    const auto target = element(c.label);
    ASSERT_TRUE(target) << c.label;
    click(centre(target->frame));
  } else {
    const auto deny = element("Deny");
    const auto allow = element("Allow once");
    ASSERT_TRUE(deny && allow);
    click({(deny->frame.x + deny->frame.width + allow->frame.x) / 2, deny->frame.y + deny->frame.height / 2});
  }
  EXPECT_EQ(log, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Targets, Clicks, ::testing::ValuesIn(clickCases()), testkit::CaseName());

TEST_F(SessionRow, ThePromptsCardFocusesOnceThePromptIsGone) {
  AgentIslandSession s = session("running");
  needsPermission(s, false);
  show(s);
  const auto card = element("Fix the build", "AXGroup");
  ASSERT_TRUE(card);
  const ui::Point corner{card->frame.x + card->frame.width - 4, card->frame.y + 4};
  click(corner);
  EXPECT_TRUE(log.empty());
  s.permissionAction.reset();
  show(s);
  click(corner);
  EXPECT_EQ(log, std::vector<std::string>{"focus"});
}

// ---- Hover

TEST_F(SessionRow, HoverBrightensTheCardEasingOutAndLeavingPutsItBack) {
  struct Case {
    std::string phase;
    double resting, hovered;
    std::string restingStroke, hoveredStroke;
  };
  for (const Case& c : {Case{"running", 0.035, 0.07, hex(0, 1, 0.4, 0), hex(0.1, 1, 0.4, 0)},
                        Case{"needs-interaction", 0.065, 0.1, hex(0.18, 0, 0.851, 0.773), hex(0.18, 0, 0.851, 0.773)}}) {
    SCOPED_TRACE(c.phase);
    show(session(c.phase));
    EXPECT_EQ(cardFill(), hex(c.resting));
    hover({kWidth - 20, 8});
    advance(0.05);
    const std::string between = cardFill();
    EXPECT_NE(between, hex(c.resting));
    EXPECT_NE(between, hex(c.hovered));
    advance(0.1);
    EXPECT_EQ(cardFill(), hex(c.hovered));
    EXPECT_EQ(cardStroke(), c.hoveredStroke);
    hover({kWidth - 20, kHeight - 2});  // below the card
    advance(0.2);
    EXPECT_EQ(cardFill(), hex(c.resting));
    EXPECT_EQ(cardStroke(), c.restingStroke);
  }
}

TEST_F(SessionRow, HoverRaisesADecisionCapsuleAtOnceAndItsLabelKeepsItsColour) {
  AgentIslandSession s = session("running");
  needsPermission(s, true);
  show(s);
  struct Case {
    std::string label;
    std::string resting, hovered;
  };
  for (const Case& c : {Case{"Allow once", hex(0.16, 0, 0.851, 0.773), hex(0.24, 0, 0.851, 0.773)},
                        Case{"Deny", hex(0.08), hex(0.16)},
                        Case{"Allow for this session", hex(0.08), hex(0.16)}}) {
    SCOPED_TRACE(c.label);
    const auto e = element(c.label);
    ASSERT_TRUE(e);
    const std::string labelColour = textNode(dump(), c.label)["color"];
    EXPECT_EQ(capsuleFill(c.label), c.resting);
    hover(centre(e->frame));
    EXPECT_EQ(capsuleFill(c.label), c.hovered);
    EXPECT_EQ(textNode(dump(), c.label)["color"], labelColour);
    hover({2, kHeight - 2});
    EXPECT_EQ(capsuleFill(c.label), c.resting);
  }
}

// ---- Work in proportion to what changed

TEST_F(SessionRow, ARebuildOfTheSameCardPlacesNothingAndHoverPlacesLittle) {
  struct Case {
    std::string name;
    std::function<void(AgentIslandSession&)> edit;
  };
  for (const Case& c : std::vector<Case>{
           {"Prompt", [](AgentIslandSession& s) { needsPermission(s, true); }},
           {"Input", [](AgentIslandSession& s) { s.phase = "needs-interaction"; }},
           {"GroupChat", [](AgentIslandSession& s) {
              s.groupChat = AgentIslandGroupChat{{companion("Ada", "teal"), companion("Bo", "orange")}, "@design"};
            }},
       }) {
    SCOPED_TRACE(c.name);
    AgentIslandSession s = session("completed");
    c.edit(s);
    show(s);
    const int whole = host().lastLayoutStats().viewsPlaced;
    host().invalidate();
    settle();
    EXPECT_EQ(host().lastLayoutStats().viewsPlaced, 0) << "every body built again, the same views";
    hover({kWidth - 20, 4});
    advance(0.2);
    // The way down to the card's fill and outline, never what the card holds.
    EXPECT_LE(host().lastLayoutStats().viewsPlaced, 24) << "of " << whole;
  }
}

// A list built again from a host update runs the cards of the sessions whose card shows
// something new, and no other; a card it skipped still focuses its own session.
TEST(SessionRowList, AnUpdateRunsTheCardsOfTheSessionsWhoseCardChanged) {
  constexpr int kRows = 6;
  struct Case {
    std::string name;
    std::function<void(std::vector<AgentIslandSession>&, double&, AgentIslandStrings&)> update;
    int cardsRun;
  };
  const std::vector<Case> cases = {
      {"nothing but the update time, within the minute", [](auto&, double& at, auto&) { at += 1000; }, 0},
      {"one session's detail", [](auto& sessions, double&, auto&) { sessions[3].detail = "Running the tests"; }, 1},
      {"two sessions' titles",
       [](auto& sessions, double&, auto&) { sessions[1].title = sessions[4].title = "Renamed"; }, 2},
      {"the update time, past the minute", [](auto&, double& at, auto&) { at += 60000; }, kRows},
      {"the strings", [](auto&, double&, AgentIslandStrings& s) { s.review = "Look"; }, kRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::VirtualClock clock;
    std::vector<AgentIslandSession> sessions;
    for (int i = 0; i < kRows; ++i) {
      AgentIslandSession s = session("running");
      s.sessionId = "s" + std::to_string(i);
      s.title = "Session " + std::to_string(i);
      sessions.push_back(s);
    }
    double updatedAt = kUpdatedAt;
    AgentIslandStrings shownStrings = strings();
    std::optional<ui::State<int>> build;
    std::vector<std::string> focused;
    auto list = ui::component("List", [&](ui::Component& l) {
      build = l.state("build", 0);
      std::vector<ui::View> rows;
      for (const AgentIslandSession& s : sessions) {
        ExpandedSessionRow row{s, updatedAt, shownStrings, "wimbly", [&focused, id = s.sessionId] { focused.push_back(id); },
                               {}, {}};
        rows.push_back(expandedSessionRow(row).id(s.sessionId));
      }
      return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), 4);
    });
    ui::ViewHost host(list.frame(kWidth, std::nullopt, ui::Alignment::top()), {kWidth, 900});
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));

    c.update(sessions, updatedAt, shownStrings);
    build->set(**build + 1);
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
    // The list's body and each changed card's own: the running mark inside a card shows
    // nothing that changed, so it keeps its body.
    EXPECT_EQ(host.lastBuildStats().bodiesRun, 1 + c.cardsRun);

    // A fresh list from the same update shows the same.
    ui::ViewHost fresh(list.frame(kWidth, std::nullopt, ui::Alignment::top()), {kWidth, 900});
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
    EXPECT_EQ(host.dump(), fresh.dump());

    const ui::Rect card = frameOf(textNode(host.dump(), "Session 5"));
    host.pointer({ui::PointerPhase::down, {card.x + 2, card.y + 2}});
    host.pointer({ui::PointerPhase::up, {card.x + 2, card.y + 2}});
    EXPECT_EQ(focused, std::vector<std::string>{"s5"});
  }
}

// ---- Capsules fit their labels

TEST_F(SessionRow, ACapsuleGrowsWithItsLabelAndKeepsItsHeightWithNone) {
  struct Case {
    std::string name;
    std::string deny;
    std::string review;
  };
  for (const Case& c : {Case{"Long", "Deny this request for the time being", "Review the question now"},
                        Case{"Empty", "", ""}}) {
    SCOPED_TRACE(c.name);
    AgentIslandStrings custom = strings();
    custom.deny = c.deny;
    custom.review = c.review;
    for (const bool prompt : {true, false}) {
      AgentIslandSession s = session("needs-interaction");
      if (prompt) needsPermission(s, false);
      ExpandedSessionRow row{s, kUpdatedAt, custom, "wimbly", {}, {}, {}};
      platform::VirtualClock clock;
      ui::ViewHost host(expandedSessionRow(row).frame(kWidth, kHeight, ui::Alignment::top()), {kWidth, kHeight});
      ASSERT_TRUE(clock.advance(platform::Duration::zero()));
      const base::Json tree = host.dump();
      const std::string symbol = prompt ? "xmark" : "arrowshape.turn.up.right.fill";
      const auto symbols = findAll(tree, [&](const base::Json& n) { return n.value("symbol", "") == symbol; });
      ASSERT_EQ(symbols.size(), 1u);
      // The capsule: the clip around the symbol, as high as the button's frame.
      const auto clips = findAll(tree, [&](const base::Json& n) {
        return n.value("kind", "") == "clip" && !findAll(n, [&](const base::Json& m) { return m.value("symbol", "") == symbol; }).empty();
      });
      ASSERT_FALSE(clips.empty());
      const ui::Rect capsule = frameOf(clips.back());
      EXPECT_DOUBLE_EQ(capsule.height, prompt ? 24 : 22);
      const std::string label = prompt ? c.deny : c.review;
      if (label.empty()) {
        EXPECT_GT(capsule.width, frameOf(symbols.front()).width);
        continue;
      }
      const base::Json text = textNode(tree, label);
      ASSERT_TRUE(text.contains("frame"));
      const ui::Rect shown = frameOf(text);
      // Neither wrapped nor cut: the whole label on one line, inside its capsule's padding.
      EXPECT_LT(shown.height, 20);
      EXPECT_FALSE(text.value("truncated", false));
      EXPECT_NEAR(capsule.x + capsule.width - (shown.x + shown.width), prompt ? 9 : 8, 0.01);
    }
  }
}

// ---- What makes a row draw anew

TEST(SessionRowEquality, SessionTimeStringsAndSkinCountTheClosuresDoNot) {
  const ExpandedSessionRow base{session("running"), kUpdatedAt, strings(), "wimbly", [] {}, {}, {}};
  // The row's session, or its strings, as a record of its own changed by `change`.
  const auto session = [](const std::function<void(AgentIslandSession&)>& change) {
    return [change](ExpandedSessionRow& r) {
      AgentIslandSession s = *r.session;
      change(s);
      r.session = std::move(s);
    };
  };
  struct Case {
    std::string name;
    std::function<void(ExpandedSessionRow&)> edit;
    bool equal;
  };
  for (const Case& c : std::vector<Case>{
           {"OtherClosures", [](ExpandedSessionRow& r) {
              r.onFocus = {};
              r.onPermissionAction = [](const AgentIslandPermissionAction&, const std::string&) {};
              r.onCompletionAction = [](const std::string&, const std::string&) {};
            }, true},
           // Equal records made apart are equal: a row is not told apart by where its session lives.
           {"SameSessionOtherRecord", session([](AgentIslandSession&) {}), true},
           {"SameStringsOtherRecord", [](ExpandedSessionRow& r) { r.strings = AgentIslandStrings(*r.strings); }, true},
           {"Detail", session([](AgentIslandSession& s) { s.detail = "Reading"; }), false},
           {"ActivityLine", session([](AgentIslandSession& s) { s.activityLines.push_back({"l", "tool", "ls"}); }), false},
           {"Prompt", session([](AgentIslandSession& s) { s.permissionAction = AgentIslandPermissionAction{"r", true}; }),
            false},
           {"UpdatedAt", [](ExpandedSessionRow& r) { r.updatedAt += 1; }, false},
           {"Strings", [](ExpandedSessionRow& r) {
              AgentIslandStrings other = *r.strings;
              other.deny = "Refuse";
              r.strings = std::move(other);
            }, false},
           {"Skin", [](ExpandedSessionRow& r) { r.mascotSkin = "tavik"; }, false},
       }) {
    SCOPED_TRACE(c.name);
    ExpandedSessionRow other = base;
    c.edit(other);
    EXPECT_EQ(other == base, c.equal);
  }
}

}  // namespace
}  // namespace notchbar::session_row_test
