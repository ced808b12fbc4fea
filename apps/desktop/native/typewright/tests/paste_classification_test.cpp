// The judgement of a paste as one table of cases, rule by rule, and the result record that
// carries it.

#include <gtest/gtest.h>

#include "apps/desktop/native/typewright/paste_classification.h"
#include "testkit/case_name.h"

namespace typewright {
namespace {

using testkit::PrintTo;

// A field of `chars` ASCII characters with a role, and optionally a selection.
Snapshot field(std::optional<std::string> role, std::optional<int> chars, std::optional<std::string> selected = {},
               std::optional<platform::ax::Range> range = {}) {
  Snapshot s;
  s.role = std::move(role);
  if (chars) s.value = std::string(static_cast<std::size_t>(*chars), 'x');
  s.selectedText = std::move(selected);
  s.selectedRange = range;
  return s;
}

// No value: only the range and the count, as a secure field shows itself.
Snapshot weak(std::optional<platform::ax::Range> range, std::optional<std::int64_t> count) {
  Snapshot s;
  s.selectedRange = range;
  s.numberOfCharacters = count;
  return s;
}

struct Case {
  const char* name;
  Snapshot before;
  Snapshot after;
  std::int64_t inserted;
  bool requested;
  PasteClassification expected;
};

class ClassifyPaste : public ::testing::TestWithParam<Case> {};

TEST_P(ClassifyPaste, TheFirstRuleThatAppliesDecides) {
  const Case& c = GetParam();
  EXPECT_EQ(classifyPaste(c.before, c.after, c.inserted, c.requested), c.expected);
}

const std::string kField = "AXTextField";
const platform::ax::Range kCaretAt3{3, 0};

INSTANTIATE_TEST_SUITE_P(
    Rules, ClassifyPaste,
    ::testing::Values(
        Case{"Rule1LengthAsExpected", field(kField, 5), field(kField, 8), 3, false,
             {kVerifiedSuccess, "strict AX value length matched expectation 5->8"}},
        Case{"Rule1SelectedTextReplaced", field(kField, 5, "xxxxx"), field(kField, 3), 3, false,
             {kVerifiedSuccess, "strict AX value length matched expectation 5->3"}},
        Case{"Rule1EmptyPasteLeavesTheLength", field(kField, 5), field(kField, 5), 0, false,
             {kVerifiedSuccess, "strict AX value length matched expectation 5->5"}},
        Case{"Rule2ReplacedWithPaste", field(kField, 5), [] {
               Snapshot s = field(kField, 3);
               s.value = "abc";
               return s;
             }(), 3, false, {kVerifiedSuccess, "AX value replaced-with-paste 5->3"}},
        // A five-character field that a failed paste of five characters left as it was.
        Case{"UnchangedFieldOfThePastedLengthIsNeverASuccess", field(kField, 5), field(kField, 5), 5, true,
             {kVerifiedFailure, "strict AX value did not change at 5"}},
        Case{"Rule3GrewBelowHalf", field(kField, 5), field(kField, 8), 10, true,
             {kUnconfirmed, "AX value grew 5->8 but delta 3 below half of inserted 10"}},
        Case{"Rule4GrewEnough", field(kField, 5), field(kField, 12), 10, false,
             {kVerifiedSuccess, "AX value grew 5->12, expected 15"}},
        Case{"Rule4AnyGrowthOfOneCharacterPaste", field(kField, 5, std::nullopt, platform::ax::Range{0, 2}),
             field(kField, 6), 1, false, {kVerifiedSuccess, "AX value grew 5->6, expected 4"}},
        Case{"Rule5Shrunk", field(kField, 5), field(kField, 4), 3, true,
             {kUnconfirmed, "AX value shrunk 5->4, expected 8, neither insert nor replaced-with-paste"}},
        Case{"Rule6DidNotChange", field(kField, 5), field(kField, 5), 3, true,
             {kVerifiedFailure, "strict AX value did not change at 5"}},
        Case{"Rule7TextRoleAfterAndPasteboardRead", field(std::nullopt, std::nullopt), field("AXTextArea", 20), 3, true,
             {kVerifiedSuccess, "post-paste AX text role has inserted-length-compatible value"}},
        Case{"Rule7NeedsThePasteboardRead", field("AXWebArea", std::nullopt), field("AXTextArea", 20), 3, false,
             {kVerifiedFailure, "pasteboard was not consumed and target exposed no verifiable AX state"}},
        Case{"Rule8FingerprintChangedAndRead", weak(kCaretAt3, std::nullopt), weak(platform::ax::Range{6, 0}, std::nullopt),
             3, true, {kVerifiedSuccess, "weak AX fingerprint changed and pasteboard consumed"}},
        Case{"Rule9CountDeltaMatches", weak(std::nullopt, 10), weak(std::nullopt, 13), 3, false,
             {kVerifiedSuccess, "weak AX count delta matches inserted length 10->13"}},
        Case{"Rule10ChangedInconclusive", weak(std::nullopt, 10), weak(std::nullopt, 11), 3, false,
             {kUnconfirmed, "AX fingerprint changed but pasteboard not consumed and count delta inconclusive"}},
        Case{"Rule11NothingChangedThoughRead", weak(kCaretAt3, 10), weak(kCaretAt3, 10), 3, true,
             {kVerifiedFailure, "AX fingerprint did not change"}},
        Case{"Rule11NothingChangedNotRead", weak(kCaretAt3, 10), weak(kCaretAt3, 10), 3, false,
             {kVerifiedFailure, "AX fingerprint did not change"}},
        Case{"Rule12NothingReadableButRead", Snapshot{}, Snapshot{}, 3, true,
             {kUnconfirmed, "pasteboard was consumed but target exposed no verifiable AX state"}},
        Case{"Rule13NothingReadableNorRead", Snapshot{}, Snapshot{}, 3, false,
             {kVerifiedFailure, "pasteboard was not consumed and target exposed no verifiable AX state"}}),
    testkit::CaseName());

TEST(PasteResult, EveryKeyIsThereWithNullsAndTheTargetBehindAbsentSnapshots) {
  PasteResultInput in;
  in.outcome = kUnconfirmed;
  in.reason = "r";
  in.target = platform::RunningApplication{502, "Notes", "com.apple.Notes"};
  in.timings["totalMs"] = 4;
  const Record r = buildPasteResult(in);
  EXPECT_EQ(r.size(), 24u);
  EXPECT_EQ(r["ok"], false);
  EXPECT_EQ(r["method"], "paste-verified");
  EXPECT_EQ(r["targetApp"], "Notes");
  EXPECT_EQ(r["targetBundleId"], "com.apple.Notes");
  EXPECT_EQ(r["targetPid"], 502);
  EXPECT_EQ(r["timings"], (Record{{"totalMs", 4}}));
  for (const char* key : {"error", "commandTargetApp", "commandTargetBundleId", "focusedRole", "beforeChars",
                          "afterChars", "beforeSelectedRange", "afterSelectedRange", "beforeNumberOfCharacters",
                          "afterNumberOfCharacters"}) {
    EXPECT_TRUE(r[key].is_null()) << key;
  }

  in.target.reset();
  const Record none = buildPasteResult(in);
  EXPECT_TRUE(none["targetApp"].is_null());
  EXPECT_TRUE(none["targetBundleId"].is_null());
  EXPECT_EQ(none["targetPid"], 0);
}

TEST(PasteResult, AfterSpeaksBeforeBeforeAndBeforeBeforeTheTarget) {
  PasteResultInput in;
  in.outcome = kVerifiedSuccess;
  in.target = platform::RunningApplication{502, "Notes", "com.apple.Notes"};
  in.before = field(kField, 5, std::nullopt, kCaretAt3);
  in.before->appName = "Before";
  in.before->pid = 600;
  in.after = field(std::nullopt, 8);
  in.after->pid = 601;
  const Record r = buildPasteResult(in);
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["targetApp"], "Before");
  EXPECT_EQ(r["targetBundleId"], "com.apple.Notes");
  EXPECT_EQ(r["targetPid"], 601);
  EXPECT_EQ(r["focusedRole"], kField);
  EXPECT_EQ(r["beforeChars"], 5);
  EXPECT_EQ(r["afterChars"], 8);
  EXPECT_EQ(r["beforeSelectedRange"], "3:0");
  EXPECT_TRUE(r["afterSelectedRange"].is_null());
}

}  // namespace
}  // namespace typewright
