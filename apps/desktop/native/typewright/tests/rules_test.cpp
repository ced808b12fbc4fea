// The small rules the commands are built on, without a desktop: held-scroll steps and lines,
// the focusing script's output, sameness of applications, snapshot values, and the waits.

#include <gtest/gtest.h>

#include "apps/desktop/native/typewright/focused_snapshot.h"
#include "apps/desktop/native/typewright/hold_scroll.h"
#include "apps/desktop/native/typewright/key_scroll.h"
#include "apps/desktop/native/typewright/target.h"
#include "apps/desktop/native/typewright/waits.h"
#include "platform/virtual_clock.h"
#include "testkit/case_name.h"

namespace typewright {
namespace {

using testkit::PrintTo;
using Kind = VelocityLine::Kind;

struct StepCase {
  const char* name;
  std::int64_t velocity;
  double seconds;
  std::int64_t step;
};

class HoldScrollStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(HoldScrollStep, IsVelocityTimesTheCappedTimeRounded) {
  EXPECT_EQ(holdScrollStep(GetParam().velocity, platform::seconds(GetParam().seconds)), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HoldScrollStep,
    ::testing::Values(StepCase{"SteadyTick", 1000, 0.016, 16}, StepCase{"Upwards", -1000, 0.016, -16},
                      StepCase{"LongPauseIsCapped", 1000, 0.5, 100},
                      StepCase{"FractionIsNotCarried", 20, 0.016, 0}, StepCase{"HalfRoundsAway", 25, 0.1, 3},
                      StepCase{"NegativeHalfRoundsAway", -25, 0.1, -3},
                      StepCase{"ClockBackwardsTakesNoStep", 1000, -3.0, 0},
                      StepCase{"LargestVelocityDoesNotOverflow", INT64_MAX, 10.0, 922337203685477632},
                      StepCase{"Paused", 0, 0.016, 0}),
    testkit::CaseName());

TEST(VelocityLines, NumbersStopAndEverythingElse) {
  EXPECT_EQ(parseVelocityLine("  1200\t"), (VelocityLine{Kind::velocity, 1200}));
  EXPECT_EQ(parseVelocityLine("+1200"), (VelocityLine{Kind::velocity, 1200}));
  EXPECT_EQ(parseVelocityLine("-40\r"), (VelocityLine{Kind::velocity, -40}));
  EXPECT_EQ(parseVelocityLine(" stop "), (VelocityLine{Kind::stop, 0}));
  for (const char* ignored : {"12.5", "fast", "STOP", "", "1 2", "99999999999999999999"}) {
    EXPECT_EQ(parseVelocityLine(ignored).kind, Kind::ignored) << ignored;
  }
}

TEST(FocusScriptOutput, NameAndBundleIdentifier) {
  EXPECT_EQ(parseFocusScriptOutput("Notes\ncom.apple.Notes\n"), (FocusResult{"Notes", "com.apple.Notes", true}));
  EXPECT_EQ(parseFocusScriptOutput("Notes\nmissing value\n"), (FocusResult{"Notes", std::nullopt, true}));
  EXPECT_EQ(parseFocusScriptOutput("Notes\n"), (FocusResult{"Notes", std::nullopt, true}));
  EXPECT_EQ(parseFocusScriptOutput(""), (FocusResult{"", std::nullopt, true}));
  EXPECT_EQ(parseFocusScriptOutput("\n\nA\n\nB\n"), (FocusResult{"A", "", true}));
}

TEST(SameRunningApplication, ByProcessIdThenNonEmptyBundleIdThenNonEmptyName) {
  const platform::RunningApplication notes{502, "Notes", "com.apple.Notes"};
  EXPECT_FALSE(isSameRunningApplication(std::nullopt, notes));
  EXPECT_TRUE(isSameRunningApplication(platform::RunningApplication{502, "", ""}, notes));
  EXPECT_TRUE(isSameRunningApplication(platform::RunningApplication{600, "Other", "com.apple.Notes"}, notes));
  EXPECT_TRUE(isSameRunningApplication(platform::RunningApplication{600, "Notes", "org.other"}, notes));
  EXPECT_FALSE(isSameRunningApplication(platform::RunningApplication{600, "notes", "org.other"}, notes));
  const platform::RunningApplication nameless{700, "", ""};
  EXPECT_FALSE(isSameRunningApplication(platform::RunningApplication{701, "", ""}, nameless));
}

TEST(KeyNames, AreTheFourOfTheTableExactly) {
  EXPECT_EQ(std::get<std::uint16_t>(virtualKey("return")), 36);
  EXPECT_EQ(std::get<std::uint16_t>(virtualKey("enter")), 36);
  EXPECT_EQ(std::get<std::uint16_t>(virtualKey("up")), 126);
  EXPECT_EQ(std::get<std::uint16_t>(virtualKey("down")), 125);
  EXPECT_EQ(errorOf(virtualKey("Return"))->description(), "Unknown key: Return");
}

TEST(SnapshotValues, CountCharactersAsPeopleDo) {
  Snapshot s;
  EXPECT_EQ(s.valueChars(), std::nullopt);
  EXPECT_EQ(s.selectedRangeFingerprint(), std::nullopt);
  s.value = "hello";
  EXPECT_EQ(s.valueChars(), 5);
  s.value = "e\xcc\x81";  // e and a combining acute accent
  EXPECT_EQ(s.valueChars(), 1);
  s.value = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";  // a flag of two regional indicators
  EXPECT_EQ(s.valueChars(), 1);
  s.selectedRange = platform::ax::Range{12, 0};
  EXPECT_EQ(s.selectedRangeFingerprint(), "12:0");
}

TEST(TextRoles, AreTextAreaAndTextFieldOnly) {
  EXPECT_TRUE(isTextRole("AXTextArea"));
  EXPECT_TRUE(isTextRole("AXTextField"));
  for (const char* role : {"AXSecureTextField", "axtextarea", "axtextfield", "AXSearchField", "AXComboBox"}) {
    EXPECT_FALSE(isTextRole(std::string(role))) << role;
  }
  EXPECT_FALSE(isTextRole(std::nullopt));
}

struct ExpectCase {
  const char* name;
  std::optional<std::string> value;
  std::optional<std::string> selectedText;
  std::optional<platform::ax::Range> range;
  std::int64_t inserted;
  std::optional<std::int64_t> expected;
};

class ExpectedAfterChars : public ::testing::TestWithParam<ExpectCase> {};

TEST_P(ExpectedAfterChars, ReplacesTheSelectionByThePaste) {
  Snapshot before;
  before.value = GetParam().value;
  before.selectedText = GetParam().selectedText;
  before.selectedRange = GetParam().range;
  EXPECT_EQ(expectedAfterChars(before, GetParam().inserted), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpectedAfterChars,
    ::testing::Values(
        ExpectCase{"SelectedTextReplaced", "hello", "he", std::nullopt, 3, 6},
        ExpectCase{"RangeLengthWithoutSelectedText", "hello", std::nullopt, platform::ax::Range{1, 3}, 3, 5},
        ExpectCase{"NothingSelected", "hello", std::nullopt, std::nullopt, 3, 8},
        ExpectCase{"EmptySelectedTextOutweighsTheRange", "hello", "", platform::ax::Range{0, 4}, 3, 8},
        ExpectCase{"NoValue", std::nullopt, "he", std::nullopt, 3, std::nullopt}),
    testkit::CaseName());

TEST(Waits, AConditionPastItsDeadlineIsAskedExactlyOnce) {
  platform::VirtualClock clock;
  int asked = 0;
  EXPECT_FALSE(waitUntil(platform::monotonicNow() - platform::seconds(1), [&] {
    ++asked;
    return false;
  }));
  EXPECT_EQ(asked, 1);
}

TEST(Waits, ElapsedMillisecondsRoundHalvesAwayAndNeverGoNegative) {
  platform::VirtualClock clock;
  const platform::MonoTime start = platform::monotonicNow();
  EXPECT_EQ(elapsedMs(start + platform::seconds(5)), 0);
  clock.advance(platform::seconds(0.0125));
  EXPECT_EQ(elapsedMs(start), 13);
}

}  // namespace
}  // namespace typewright
