// The words of a session card as tables: the grey summary line in each phase (the question
// waited on, the last thing said, the error, the step under way) and how its candidates are
// cleaned, the placeholders that are no title, the source and elapsed labels (held to a label
// for any pair of host times), the status texts, the card's title and tooltip, and how bright
// its fill and outline are.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/row/card_rules.h"
#include "apps/desktop/native/agent-island/views/expanded/row/session_summary.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using testkit::PrintTo;

AgentIslandCompanion companion(std::string name, std::optional<std::string> groupName = std::nullopt) {
  AgentIslandCompanion c;
  c.name = std::move(name);
  c.groupName = std::move(groupName);
  return c;
}

AgentIslandStrings strings() {
  AgentIslandStrings s;
  s.needsInput = "Needs input";
  s.completed = "Completed";
  s.error = "Failed";
  s.running = "Working";
  s.input = "Input";
  s.done = "Done";
  s.awaitingPermission = "Awaiting permission";
  s.awaitingPlan = "Awaiting plan";
  s.awaitingQuestion = "Awaiting answer";
  s.permissionPromptTitle = "Permission request";
  return s;
}

AgentIslandActivityLine line(std::string kind, std::string text) { return {"l", std::move(kind), std::move(text)}; }

AgentIslandSession sessionIn(std::string phase) {
  AgentIslandSession s;
  s.sessionId = "s1";
  s.title = "Fix the build";
  s.phase = std::move(phase);
  s.agentKind = "claude-code";
  return s;
}

TEST(CompactText, FoldsLinesAndStripsOnePromptSymbol) {
  struct Case {
    std::string in;
    std::string compact;
    std::string stripped;  // of the compacted text
  };
  for (const Case& c : std::vector<Case>{
           {"  first line  \n\n\r\n   second line ", "first line second line", "first line second line"},
           {"", "", ""},
           {" \n \t\n  ", "", ""},
           {"a\u2028b\u2029c\u0085d\x0B" "e\x0C" "f", "a b c d e f", "a b c d e f"},
           {"keeps  inner   runs", "keeps  inner   runs", "keeps  inner   runs"},
           {"\u00A0 padded by no-break spaces \u3000", "padded by no-break spaces", "padded by no-break spaces"},
           {"   $ make test", "$ make test", "make test"},
           {"> quoted", "> quoted", "quoted"},
           {"$", "$", "$"},
           {"$  two spaces", "$  two spaces", " two spaces"},
           {"$ $ twice", "$ $ twice", "$ twice"},
           {"$\nls", "$ ls", "ls"},
       }) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(compactText(c.in), c.compact);
    EXPECT_EQ(stripLeadingPromptSymbol(compactText(c.in)), c.stripped);
  }
  // Stripping trims first but not again after the symbol.
  EXPECT_EQ(stripLeadingPromptSymbol("  $  x  "), " x");
}

TEST(SummaryWords, PlaceholderTitlesGenericDetailsAndSourceLabels) {
  struct Case {
    std::function<std::string(const std::string&)> rule;
    std::string in;
    std::string out;
  };
  const auto meaningful = [](const std::string& t) { return isMeaningfulExpandedTitle(t) ? "yes" : "no"; };
  const auto generic = [](const std::string& t) { return isGenericRunningStatusDetail(t) ? "yes" : "no"; };
  const auto source = [](const std::string& k) { return sourceLabel(k); };
  for (const Case& c : std::vector<Case>{
           {meaningful, "", "no"},
           {meaningful, "Untitled", "no"},
           {meaningful, "CLAUDE CODE", "no"},
           {meaningful, "codex", "no"},
           {meaningful, "Agent", "no"},
           {meaningful, "New Conversation", "no"},
           {meaningful, "Untitled draft", "yes"},
           {meaningful, " ", "yes"},
           {meaningful, " untitled", "yes"},
           {generic, "Generating...", "yes"},
           {generic, "  Still running.  ", "yes"},
           {generic, "..thinking..", "yes"},
           {generic, "thinking\u2026", "no"},
           {generic, "running tests", "no"},
           {generic, "", "no"},
           {source, "codex-cli", "Codex"},
           {source, "Claude-Code", "Claude"},
           {source, "pi", "Pi"},
           {source, "PI", "Pi"},
           {source, "pilot", "pilot"},
           {source, "Gemini", "Gemini"},
           {source, "", "Agent"},
       }) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.rule(c.in), c.out);
  }
}

TEST(ElapsedLabel, WholeUnitsNeverBelowOneSecondAndALabelForAnyHostTimes) {
  constexpr double kStart = 1.7e12;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double max = std::numeric_limits<double>::max();
  struct Case {
    double startedAt;
    double updatedAt;
    std::string label;
  };
  for (const Case& c : std::vector<Case>{
           {kStart, kStart, "1s"},
           {kStart, kStart + 999, "1s"},
           {kStart, kStart + 1999, "1s"},
           {kStart, kStart + 2000, "2s"},
           {kStart, kStart + 59999, "59s"},
           {kStart, kStart + 60000, "1m"},
           {kStart, kStart + 119999, "1m"},
           {kStart, kStart + 3599999, "59m"},
           {kStart, kStart + 3600000, "1h"},
           {kStart, kStart + 7200000, "2h"},
           {kStart, kStart + 86400000 * 400.0, "9600h"},
           // Reversed, not numbers, or further apart than a count of seconds holds.
           {kStart, kStart - 5000, "1s"},
           {kStart, nan, "1s"},
           {nan, kStart, "1s"},
           {kStart, -inf, "1s"},
           {inf, kStart, "1s"},
           {inf, inf, "1s"},
           {kStart, inf, "2500000000000000h"},
           {-max, max, "2500000000000000h"},
           {0, 1e300, "2500000000000000h"},
       }) {
    SCOPED_TRACE(std::to_string(c.startedAt) + " to " + std::to_string(c.updatedAt));
    EXPECT_EQ(elapsedLabel(c.startedAt, c.updatedAt), c.label);
  }
}

struct SummaryCase {
  std::string name;
  std::string phase;
  std::function<void(AgentIslandSession&)> edit;
  std::string text;
  bool isUser;
};

std::vector<SummaryCase> summaryCases() {
  using S = AgentIslandSession;
  return {
      // Waiting for the person: the detail as it is, else what kind of answer is awaited.
      {"DetailOfAQuestion", "needs-interaction", [](S& s) { s.detail = "  $ Run the migration?  "; },
       "Run the migration?", false},
      {"DetailOfBlanksIsEmpty", "needs-interaction", [](S& s) {
         s.detail = "   ";
         s.interactionKind = "permission";
       }, "", false},
      {"Permission", "needs-interaction", [](S& s) { s.interactionKind = "permission"; }, "Awaiting permission", false},
      {"PlanReview", "needs-interaction", [](S& s) { s.interactionKind = "plan_review"; }, "Awaiting plan", false},
      {"Question", "needs-interaction", [](S& s) { s.interactionKind = "ask_user_question"; }, "Awaiting answer", false},
      {"UnlistedKind", "needs-interaction", [](S& s) { s.interactionKind = "form"; }, "Needs input", false},
      {"NoKind", "needs-interaction", [](S&) {}, "Needs input", false},
      {"InteractionIgnoresPreview", "needs-interaction", [](S& s) { s.messagePreview = line("user", "hi"); },
       "Needs input", false},
      // Completed: the person's or the assistant's last message, the assistant's last line, a
      // step that is not just "done", then the compact detail or the completed text.
      {"CompletedUserPreview", "completed", [](S& s) {
         s.messagePreview = line("user", "Ship it\nplease");
         s.activityLines = {line("assistant", "All tests pass")};
       }, "Ship it please", true},
      {"CompletedAssistantPreview", "completed", [](S& s) { s.messagePreview = line("assistant", "> Merged"); }, "Merged",
       false},
      {"CompletedSystemPreviewIgnored", "completed", [](S& s) {
         s.messagePreview = line("status", "queued");
         s.activityLines = {line("assistant", "All tests pass")};
       }, "All tests pass", false},
      {"CompletedBlankPreviewIgnored", "completed", [](S& s) {
         s.messagePreview = line("user", " \n  \r\n ");
         s.compactDetail = "3 files";
       }, "3 files", false},
      {"CompletedAssistantBeforeNewerStatus", "completed", [](S& s) {
         s.activityLines = {line("assistant", "Refactored the parser"), line("status", "Formatting"),
                            line("assistant", " \n "), line("tool", "")};
       }, "Refactored the parser", false},
      {"CompletedStatusLine", "completed", [](S& s) {
         s.activityLines = {line("tool", "Edited 3 files"), line("status", "Wrote the report")};
       }, "Wrote the report", false},
      {"CompletedDoneInAnyCase", "completed", [](S& s) { s.activityLines = {line("status", "  DoNe ")}; }, "Completed",
       false},
      {"CompletedDoneThenDetail", "completed", [](S& s) {
         s.activityLines = {line("status", "done")};
         s.compactDetail = "   3 files changed  ";
       }, "3 files changed", false},
      {"CompletedIgnoresDetail", "completed", [](S& s) { s.detail = "Still running"; }, "Completed", false},
      // Error: the detail, else the last status, assistant or tool line, else the error text.
      {"ErrorDetail", "error", [](S& s) {
         s.detail = "$ exit 2";
         s.activityLines = {line("assistant", "Trying again")};
       }, "exit 2", false},
      {"ErrorLine", "error", [](S& s) { s.activityLines = {line("user", "why?"), line("tool", "npm ERR! 404")}; },
       "npm ERR! 404", false},
      {"ErrorText", "error", [](S& s) { s.activityLines = {line("user", "why?")}; }, "Failed", false},
      // Running (and any unknown phase): the message preview, a telling detail, the last line
      // of work, the person's last line, a generic detail, then the status text.
      {"RunningPreview", "running", [](S& s) {
         s.messagePreview = line("user", "Use the fast path");
         s.detail = "Editing main.cpp";
       }, "Use the fast path", true},
      {"RunningDetail", "running", [](S& s) {
         s.detail = "Editing main.cpp";
         s.activityLines = {line("assistant", "Reading files")};
       }, "Editing main.cpp", false},
      {"RunningGenericDetailGivesWayToALine", "running", [](S& s) {
         s.detail = "Thinking...";
         s.activityLines = {line("assistant", "Reading files"), line("user", "go")};
       }, "Reading files", false},
      {"RunningUserLine", "running", [](S& s) { s.activityLines = {line("user", "  try\nagain ")}; }, "try again", true},
      {"RunningGenericDetailLast", "running", [](S& s) { s.detail = "thinking..."; }, "thinking...", false},
      {"RunningStatusText", "running", [](S&) {}, "Working", false},
      {"UnknownPhaseRuns", "", [](S& s) { s.activityLines = {line("status", "Cloning")}; }, "Cloning", false},
  };
}

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, PicksAndCleansTheLineForThePhase) {
  const SummaryCase& c = GetParam();
  AgentIslandSession s = sessionIn(c.phase);
  c.edit(s);
  const ExpandedRowSummary got = expandedRowSummary(s, strings());
  EXPECT_EQ(got.text, c.text);
  EXPECT_EQ(got.isUser, c.isUser);
}

INSTANTIATE_TEST_SUITE_P(Phases, Summary, ::testing::ValuesIn(summaryCases()), testkit::CaseName());

TEST(StatusTexts, ThePhaseDecidesAndTheDetailSpeaksOutsideCompletion) {
  struct Case {
    std::string phase;
    std::string detail;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"needs-interaction", "", "Needs input"},
           {"needs-interaction", " Approve? ", " Approve? "},
           {"completed", "3 files changed", "Completed"},
           {"error", "", "Failed"},
           {"error", "exit 2", "exit 2"},
           {"running", "", "Working"},
           {"running", "Editing", "Editing"},
           {"", "", "Working"},
           {"Completed", "", "Working"},
       }) {
    SCOPED_TRACE(c.phase + "/" + c.detail);
    AgentIslandSession s = sessionIn(c.phase);
    s.detail = c.detail;
    EXPECT_EQ(expandedStatusText(s, strings()), c.text);
  }
}

TEST(CardTexts, TitleFallbacksAndTheTooltipsParts) {
  using S = AgentIslandSession;
  const AgentIslandPermissionAction prompt{"r1", false};
  struct Case {
    std::string name;
    std::function<void(S&)> edit;
    std::string title;
    std::string meta;  // at 65 seconds
  };
  for (const Case& c : std::vector<Case>{
           {"MeaningfulTitle", [](S& s) { s.projectName = "  notchbar "; }, "Fix the build",
            "notchbar \u00B7 Claude \u00B7 1m"},
           {"CompanionName", [](S& s) {
              s.companion = companion("  Ada  ", " Team  ");
            }, "Ada", "Claude \u00B7 1m"},
           {"BlankCompanionName", [](S& s) { s.companion = companion("  "); }, "Fix the build",
            "Claude \u00B7 1m"},
           {"PlaceholderTitleGivesProject", [](S& s) {
              s.title = " Untitled ";
              s.projectName = " app ";
            }, "app", "app \u00B7 Claude \u00B7 1m"},
           {"PromptTitle", [&](S& s) {
              s.title = "claude";
              s.projectName = "  ";
              s.permissionAction = prompt;
            }, "Permission request", "Claude \u00B7 1m"},
           {"TitleInTooltipWhilePromptPending", [&](S& s) {
              s.title = "  Deploy  ";
              s.projectName = "web";
              s.permissionAction = prompt;
              s.agentKind = "codex";
            }, "Deploy", "Deploy \u00B7 web \u00B7 Codex \u00B7 1m"},
           {"ShortIdWhole", [](S& s) {
              s.title = "";
              s.sessionId = "a1b";
            }, "#a1b", "Claude \u00B7 1m"},
           {"LongIdFirstEight", [](S& s) {
              s.title = "";
              s.sessionId = "0123456789ab";
              s.agentKind = "";
            }, "#01234567", "Agent \u00B7 1m"},
           {"IdCutByCharacters", [](S& s) {
              s.title = "";
              s.sessionId = "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9";
            }, "#\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", "Claude \u00B7 1m"},
       }) {
    SCOPED_TRACE(c.name);
    S s = sessionIn("running");
    s.startedAt = 1.7e12;
    c.edit(s);
    EXPECT_EQ(expandedPrimaryTitle(s, strings()), c.title);
    EXPECT_EQ(expandedMetaText(s, 1.7e12 + 65000), c.meta);
  }
}

TEST(CardTexts, GroupNameOnlyWhenSomethingIsLeftAfterTrimming) {
  AgentIslandSession s = sessionIn("running");
  EXPECT_EQ(companionGroupName(s), std::nullopt);
  s.companion = companion("Ada");
  EXPECT_EQ(companionGroupName(s), std::nullopt);
  s.companion->groupName = " \n ";
  EXPECT_EQ(companionGroupName(s), std::nullopt);
  s.companion->groupName = "  Design team\n";
  EXPECT_EQ(companionGroupName(s), "Design team");
}

TEST(CardLook, FillAndOutlineOpacityByPhaseAndHover) {
  struct Case {
    std::string phase;
    bool hovered;
    double fill;
    double stroke;
  };
  for (const Case& c : std::vector<Case>{{"needs-interaction", false, 0.065, 0.18},
                                         {"needs-interaction", true, 0.1, 0.18},
                                         {"running", false, 0.035, 0},
                                         {"running", true, 0.07, 0.1},
                                         {"completed", true, 0.07, 0.1},
                                         {"error", false, 0.035, 0}}) {
    SCOPED_TRACE(c.phase + (c.hovered ? " hovered" : ""));
    const AgentIslandSession s = sessionIn(c.phase);
    EXPECT_DOUBLE_EQ(expandedCardFillOpacity(s, c.hovered), c.fill);
    EXPECT_DOUBLE_EQ(expandedCardStrokeOpacity(s, c.hovered), c.stroke);
  }
}

}  // namespace
}  // namespace notchbar
