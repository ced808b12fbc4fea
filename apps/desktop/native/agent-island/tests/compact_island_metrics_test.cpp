// The numbers the collapsed island lays out its session and reminder content with: the title it
// falls back to, the minimum width CJK titles get, what a narrow plain island drops, how the
// texts beside a hardware notch fade in and where the marks sit, and how a line shares its width
// between the title and the detail.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/layout/compact_island_metrics.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using testkit::PrintTo;

struct TitleCase {
  std::string name;
  std::string priorityTitle;
  std::string sessionTitle;
  std::optional<std::string> projectName;
  std::string expected;
};

class CompactTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CompactTitle, FallsBackFromThePriorityTitleToTheSessionTitleToTheProject) {
  const TitleCase& c = GetParam();
  AgentIslandSession session;
  session.title = c.sessionTitle;
  session.projectName = c.projectName;
  AgentIslandPillSnapshot pill;
  pill.priorityCompactTitle = c.priorityTitle;
  EXPECT_EQ(compactTitle(session, pill), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Titles, CompactTitle,
                         ::testing::Values(TitleCase{"PriorityFirst", "Deploy", "Fix tests", "web", "Deploy"},
                                           TitleCase{"SessionTitle", "", "Fix tests", "web", "Fix tests"},
                                           TitleCase{"ProjectName", "", "", "web", "web"},
                                           TitleCase{"EmptyProjectNameIsStillTaken", "", "", "", ""},
                                           TitleCase{"NothingAtAll", "", "", std::nullopt, ""}),
                         testkit::CaseName());

struct CjkCase {
  std::string name;
  std::string title;
  double minimumWidth;
};

class TitleMinimum : public ::testing::TestWithParam<CjkCase> {};

TEST_P(TitleMinimum, Is32WithAnyKanaIdeographOrHangulAnd40Otherwise) {
  EXPECT_EQ(compactTitleMinimumWidth(GetParam().title), GetParam().minimumWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TitleMinimum,
    ::testing::Values(CjkCase{"Latin", "Refactor parser", 40}, CjkCase{"Empty", "", 40},
                      CjkCase{"AccentsAndEmoji", "Caf\u00e9 \U0001F600", 40},
                      CjkCase{"OneHiragana", "fix \u3042", 32}, CjkCase{"FirstKana", "\u3040", 32},
                      CjkCase{"LastKatakana", "\u30FF", 32}, CjkCase{"JustBeforeKana", "\u303F", 40},
                      CjkCase{"ExtensionA", "\u3400", 32}, CjkCase{"LastIdeograph", "\u9FFF", 32},
                      CjkCase{"CompatibilityIdeograph", "\uF900", 32}, CjkCase{"AfterCompatibility", "\uFB00", 40},
                      CjkCase{"OneHangulSyllable", "deploy \uD55C", 32}, CjkCase{"LastHangul", "\uD7AF", 32},
                      CjkCase{"HangulJamoIsNotASyllable", "\u1100", 40},
                      CjkCase{"IdeographOutsideTheBasicPlane", "\U00020000", 40}),
    testkit::CaseName());

AgentIslandLayout notched(double width, double notchWidth = 200) {
  AgentIslandLayout l;
  l.width = width;
  l.height = 32;
  l.hasHardwareNotch = true;
  l.notchWidth = notchWidth;
  return l;
}

TEST(CompactHiddenBehindNotch, OnlyAnIslandAtMostOnePointWiderThanTheNotchHides) {
  EXPECT_TRUE(compactHiddenBehindNotch(notched(200)));
  EXPECT_TRUE(compactHiddenBehindNotch(notched(201)));
  EXPECT_FALSE(compactHiddenBehindNotch(notched(202)));
  AgentIslandLayout plain = notched(150);
  plain.hasHardwareNotch = false;
  EXPECT_FALSE(compactHiddenBehindNotch(plain));
}

struct LineCase {
  std::string name;
  double width;
  std::string detail;
  CompactLine expected;
};

class PlainLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlainLine, PadsAndDropsThePillAndTheDetailAtTheirWidths) {
  EXPECT_EQ(compactLine(GetParam().width, GetParam().detail), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Widths, PlainLine,
                         ::testing::Values(LineCase{"W96", 96, "3 files", {7, false, false}},
                                           LineCase{"W97", 97, "3 files", {11, false, false}},
                                           LineCase{"W151", 151, "3 files", {11, false, false}},
                                           LineCase{"W152", 152, "3 files", {11, true, false}},
                                           LineCase{"W189", 189, "3 files", {11, true, false}},
                                           LineCase{"W190", 190, "3 files", {11, true, true}},
                                           LineCase{"W190WithoutDetail", 190, "", {11, true, false}}),
                         testkit::CaseName());

struct SideCase {
  std::string name;
  double width;
  double minimumSide;
  NotchSide expected;
};

class BesideTheNotch : public ::testing::TestWithParam<SideCase> {};

TEST_P(BesideTheNotch, RevealsTheTextsAndInsetsTheMarksBySideWidth) {
  const SideCase& c = GetParam();
  const NotchSide side = notchSide(notched(c.width), c.minimumSide);
  EXPECT_DOUBLE_EQ(side.sideWidth, c.expected.sideWidth);
  EXPECT_DOUBLE_EQ(side.reveal, c.expected.reveal);
  EXPECT_DOUBLE_EQ(side.leadingInset, c.expected.leadingInset);
  EXPECT_DOUBLE_EQ(side.trailingInset, c.expected.trailingInset);
}

INSTANTIATE_TEST_SUITE_P(
    SideWidths, BesideTheNotch,
    ::testing::Values(SideCase{"W202SessionKeeps32", 202, 32, {32, 0, 7, 7}},
                      SideCase{"S40", 280, 32, {40, 0, 11, 9}},
                      SideCase{"S44StartsTheReveal", 288, 32, {44, 0, 11, 9}},
                      SideCase{"S63IsHalfway", 326, 32, {63, 0.5, 11, 9}},
                      SideCase{"S82IsFull", 364, 32, {82, 1, 11, 9}},
                      SideCase{"S120StaysFull", 440, 32, {120, 1, 11, 9}},
                      SideCase{"S36NarrowInsets", 272, 32, {36, 0, 9, 7}},
                      SideCase{"ReminderS50", 300, 0, {50, 0.15789473684210525, 11, 9}},
                      SideCase{"ReminderS0_75", 201.5, 0, {0.75, 0, 7, 7}}),
    testkit::CaseName());

TEST(SubtitleAllocation, ALineOf300SharesItsWidthAsTheWorkedExampleSays) {
  const SubtitleAllocation a = subtitleAllocation(300, 40);
  EXPECT_DOUBLE_EQ(a.available, 268);
  EXPECT_DOUBLE_EQ(a.titleMinimum, 40);
  EXPECT_DOUBLE_EQ(a.detailReserve, 64);
  EXPECT_DOUBLE_EQ(a.titleCap, 117.92);
  EXPECT_DOUBLE_EQ(a.titleWidth(80), 81);
  EXPECT_DOUBLE_EQ(a.titleWidth(79.2), 81);  // rounded up after the point of slack
  EXPECT_DOUBLE_EQ(a.titleWidth(200), 117.92);
  EXPECT_DOUBLE_EQ(a.titleWidth(0), 1);
}

struct AllocationCase {
  std::string name;
  double lineWidth;
  double titleMinimum;
  SubtitleAllocation expected;
};

class NarrowLines : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(NarrowLines, NeverGiveTheTitleLessThanItsMinimumOrMoreThanTheLine) {
  const AllocationCase& c = GetParam();
  const SubtitleAllocation a = subtitleAllocation(c.lineWidth, c.titleMinimum);
  EXPECT_DOUBLE_EQ(a.available, c.expected.available);
  EXPECT_DOUBLE_EQ(a.titleMinimum, c.expected.titleMinimum);
  EXPECT_DOUBLE_EQ(a.detailReserve, c.expected.detailReserve);
  EXPECT_DOUBLE_EQ(a.titleCap, c.expected.titleCap);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, NarrowLines,
    ::testing::Values(
        // 118 − 32 = 86 left: the title keeps its minimum 40 and the detail gets the remaining 46.
        AllocationCase{"ReserveShrinksToWhatIsLeft", 118, 40, {86, 40, 46, 40}},
        // The share of 0.44 caps a wide line's title before the detail's reserve does.
        AllocationCase{"ShareCapsAWideLine", 532, 40, {500, 40, 64, 220}},
        AllocationCase{"CjkMinimum", 100, 32, {68, 32, 36, 32}},
        AllocationCase{"NoRoomAtAll", 20, 40, {0, 0, 0, 0}}),
    testkit::CaseName());

}  // namespace
}  // namespace notchbar
