// Money, token and clock texts, the day parser and localized dates.
#include <gtest/gtest.h>

#include <unicode/calendar.h>

#include <cmath>
#include <limits>
#include <memory>

#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"

namespace statusdock {
namespace {

const Date kFixedNow = Date(std::chrono::milliseconds(1'700'000'000'000));

struct NumberCase {
  const char* name;
  double value;
  const char* expected;
};

class MoneyTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(MoneyTest, UsesTheFormOfItsRange) {
  Fmt fmt([] { return kFixedNow; });
  EXPECT_EQ(fmt.money(GetParam().value), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyTest,
    ::testing::Values(NumberCase{"Cents", 42.07, "$42.07"}, NumberCase{"Zero", 0, "$0.00"},
                      NumberCase{"NegativeKeepsSymbolFirst", -3.5, "$-3.50"},
                      NumberCase{"PrintfRoundsUpToHundred", 99.999, "$100.00"},
                      NumberCase{"Hundred", 100, "$100"},
                      NumberCase{"GroupedRoundsHalfAway", 1234.5, "$1,235"},
                      NumberCase{"GroupedBelowTenThousand", 9999.5, "$10,000"},
                      NumberCase{"ThousandsFromTenThousand", 10000, "$10.0k"},
                      NumberCase{"ThousandsOneDecimal", 12345, "$12.3k"},
                      NumberCase{"Millions", 2500000, "$2500.0k"},
                      NumberCase{"Largest", 1e12, "$1000000000.0k"},
                      NumberCase{"BeyondTheLargest", 1e15, "$1000000000.0k"},
                      NumberCase{"LargestDouble", std::numeric_limits<double>::max(), "$1000000000.0k"},
                      NumberCase{"OverflowedSum", std::numeric_limits<double>::infinity(), "$1000000000.0k"},
                      NumberCase{"BelowTheLargestNegative", -1e308, "$-1000000000000.00"},
                      NumberCase{"NegativeOverflow", -std::numeric_limits<double>::infinity(), "$-1000000000000.00"},
                      NumberCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "$0.00"}),
    testing::CaseName());

TEST(Money, UsesTheInstalledSymbol) {
  Fmt fmt([] { return kFixedNow; });
  fmt.setSymbol("\u00A5");
  EXPECT_EQ(fmt.money(1234), "\u00A51,234");
  fmt.setSymbol("CHF ");
  EXPECT_EQ(fmt.money(5), "CHF 5.00");
}

class TokensTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(TokensTest, CompactsByMagnitude) { EXPECT_EQ(Fmt::tokens(GetParam().value), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Counts, TokensTest,
    ::testing::Values(NumberCase{"Plain", 840.2, "840"}, NumberCase{"PlainRoundsUp", 999.5, "1000"},
                      NumberCase{"NegativeIsZero", -5, "0"},
                      NumberCase{"NotANumberIsZero", std::numeric_limits<double>::quiet_NaN(), "0"},
                      NumberCase{"Thousands", 12400, "12K"},
                      NumberCase{"ThousandsRoundUp", 999999, "1000K"},
                      NumberCase{"Millions", 35.4e6, "35M"},
                      NumberCase{"MillionsRoundUp", 999.5e6, "1000M"},
                      NumberCase{"Billions", 1.23e9, "1.2B"},
                      NumberCase{"ManyBillions", 12.36e12, "12360.0B"},
                      NumberCase{"Largest", 1e15, "1000000.0B"},
                      NumberCase{"BeyondTheLargest", 1e308, "1000000.0B"},
                      NumberCase{"LargestDouble", std::numeric_limits<double>::max(), "1000000.0B"},
                      NumberCase{"OverflowedSum", std::numeric_limits<double>::infinity(), "1000000.0B"},
                      NumberCase{"NegativeOverflowIsZero", -std::numeric_limits<double>::infinity(), "0"}),
    testing::CaseName());

class ClockTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(ClockTest, ShowsMinutesAndSeconds) { EXPECT_EQ(Fmt::clock(GetParam().value), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Durations, ClockTest,
    ::testing::Values(NumberCase{"Negative", -3, "0:00"}, NumberCase{"BelowOne", 0.9, "0:00"},
                      NumberCase{"Seconds", 7, "0:07"}, NumberCase{"Truncates", 59.9, "0:59"},
                      NumberCase{"Minutes", 270, "4:30"},
                      NumberCase{"UnboundedMinutes", 3725, "62:05"},
                      NumberCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "0:00"}),
    testing::CaseName());

TEST(Grouped, UsesEnUsSeparatorsAndNoFraction) {
  EXPECT_EQ(Fmt::grouped(1234567), "1,234,567");
  EXPECT_EQ(Fmt::grouped(999), "999");
  EXPECT_EQ(Fmt::grouped(-1234), "-1,234");
  // The number formatter's own rounding (half to even), unlike the half-away rounding of the
  // callers that round first.
  EXPECT_EQ(Fmt::grouped(2.5), "2");
  EXPECT_EQ(Fmt::grouped(3.5), "4");
}

TEST(Template, ReplacesEveryOccurrenceAndKeepsUnknownPlaceholders) {
  EXPECT_EQ(Fmt::fillTemplate("{{a}}+{{a}} {{b}} {{c}}", {{"a", "1"}, {"b", "{{a}}"}}),
            "1+1 {{a}} {{c}}");
  EXPECT_EQ(Fmt::fillTemplate("{{A}}", {{"a", "x"}}), "{{A}}");
}

// Local calendar fields of a date, in the same calendar and zone the parser uses.
struct LocalTime {
  int year, month, day, hour, minute;
  bool operator==(const LocalTime&) const = default;
};
LocalTime localTime(Date date) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(status));
  cal->setTime(static_cast<UDate>(date.time_since_epoch().count()), status);
  return {cal->get(UCAL_YEAR, status), cal->get(UCAL_MONTH, status) + 1, cal->get(UCAL_DATE, status),
          cal->get(UCAL_HOUR_OF_DAY, status), cal->get(UCAL_MINUTE, status)};
}
Date localDate(int year, int month, int day, int hour, int minute) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(status));
  cal->clear();
  cal->set(year, month - 1, day, hour, minute);
  return Date(std::chrono::milliseconds(static_cast<std::int64_t>(cal->getTime(status))));
}

struct DayCase {
  const char* name;
  const char* text;
  LocalTime expected;
};
class DayTest : public ::testing::TestWithParam<DayCase> {};
TEST_P(DayTest, ReadsYearMonthDayAtNoon) {
  Fmt fmt([] { return kFixedNow; });
  EXPECT_EQ(localTime(fmt.day(GetParam().text)), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Texts, DayTest,
    ::testing::Values(DayCase{"Padded", "2024-05-06", {2024, 5, 6, 12, 0}},
                      DayCase{"Unpadded", "2024-5-6", {2024, 5, 6, 12, 0}},
                      DayCase{"TrailingWordSkipped", "2024-05-06-x", {2024, 5, 6, 12, 0}},
                      DayCase{"EmptyPiecesDropped", "2024--05-06-", {2024, 5, 6, 12, 0}},
                      DayCase{"MonthThirteenRollsOver", "2024-13-01", {2025, 1, 1, 12, 0}},
                      DayCase{"DayPastMonthEndRollsOver", "2023-02-30", {2023, 3, 2, 12, 0}}),
    testing::CaseName());

// A text that is not exactly three numbers, or three the calendar cannot hold, gives the
// current time; the answer is kept for the text like any other.
TEST(Day, WithoutThreeNumbersTheCalendarCanPlaceGivesTheCurrentTimeOnce) {
  for (const char* text : {"2024-05-06-07", "hello", "", "2024-05", "-", "99999999999-01-01"}) {
    int calls = 0;
    Fmt fmt([&] {
      ++calls;
      return kFixedNow;
    });
    EXPECT_EQ(fmt.day(text), kFixedNow) << text;
    EXPECT_EQ(fmt.day(text), kFixedNow) << text;
    EXPECT_EQ(calls, 1) << text;
  }
}

TEST(Day, SameTextReturnsTheCachedDate) {
  Fmt fmt([] { return kFixedNow; });
  const Date first = fmt.day("2024-05-06");
  EXPECT_EQ(fmt.day("2024-05-06"), first);
  EXPECT_EQ(fmt.day("2024-5-6"), first);
}

struct DateCase {
  const char* name;
  const char* locale;
  const char* monthDay;
  const char* weekday;
  const char* clockTime;
};
class LocalizedDateTest : public ::testing::TestWithParam<DateCase> {};
TEST_P(LocalizedDateTest, FollowsTheHostLocale) {
  const DateCase& c = GetParam();
  const Date tuesday = localDate(2024, 3, 5, 14, 5);  // Tuesday 5 March 2024, 14:05
  EXPECT_EQ(Fmt::monthDay(tuesday, c.locale), c.monthDay);
  EXPECT_EQ(Fmt::weekday(tuesday, c.locale), c.weekday);
  EXPECT_EQ(Fmt::clockTime(tuesday, c.locale), c.clockTime);
}
// English is the form the panel was designed with; the other rows pin what the locale data
// gives, so that a change of pattern choice shows up here.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocalizedDateTest,
    ::testing::Values(DateCase{"English", "en", "Mar 5", "Tue", "Tue 14:05"},
                      DateCase{"EnglishUS", "en_US", "Mar 5", "Tue", "Tue 14:05"},
                      DateCase{"German", "de", "5. M\u00E4rz", "Di", "Di., 14:05"},
                      DateCase{"French", "fr", "5 mars", "mar.", "mar. 14:05"},
                      DateCase{"Japanese", "ja", "3\u67085\u65E5", "\u706B", "14:05 (\u706B)"},
                      DateCase{"ChineseHyphenated", "zh-Hans", "3\u67085\u65E5", "\u5468\u4E8C",
                               "\u5468\u4E8C14:05"},
                      DateCase{"NoLocaleData", "xx", "Mar 5", "Tue", "Tue 14:05"}),
    testing::CaseName());

}  // namespace
}  // namespace statusdock
