// Day parsing and localized dates, through ICU's calendar and pattern generator.
#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "apps/desktop/native/statusdock/fmt.h"
#include "base/decimal.h"

namespace statusdock {
namespace {

std::vector<std::int64_t> numbersBetweenHyphens(const std::string& text) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('-', start);
    if (end == std::string::npos) end = text.size();
    std::string_view piece(text.data() + start, end - start);
    if (!piece.empty()) {
      if (auto n = base::parseDecimal<std::int64_t>(piece)) numbers.push_back(*n);
    }
    start = end + 1;
  }
  return numbers;
}

bool fitsCalendarField(std::int64_t n) {
  return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

std::optional<Date> fromUDate(UDate ms) {
  if (!std::isfinite(ms) || std::fabs(ms) > 9.0e18) return std::nullopt;
  return Date(std::chrono::milliseconds(static_cast<std::int64_t>(ms)));
}

// The calendar's date for year, month and day at 12:00, in the default calendar and time zone;
// none when the calendar cannot place it.
std::optional<Date> calendarDate(const std::vector<std::int64_t>& numbers) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
  if (U_FAILURE(status) || !calendar) return std::nullopt;
  calendar->setLenient(true);  // month 13 or day 40 roll over as the calendar's rules say
  calendar->clear();
  for (auto n : numbers) {
    if (!fitsCalendarField(n)) return std::nullopt;
  }
  calendar->set(UCAL_YEAR, static_cast<std::int32_t>(numbers[0]));
  calendar->set(UCAL_MONTH, static_cast<std::int32_t>(numbers[1] - 1));
  calendar->set(UCAL_DATE, static_cast<std::int32_t>(numbers[2]));
  calendar->set(UCAL_HOUR_OF_DAY, 12);
  const UDate ms = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return fromUDate(ms);
}

std::string formatLocalized(Date date, const std::string& localeId, const char* skeleton) {
  const icu::Locale locale(localeId.c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status) || !generator) return {};
  const icu::UnicodeString pattern = generator->getBestPattern(
      icu::UnicodeString::fromUTF8(skeleton), UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
  if (U_FAILURE(status)) return {};
  icu::SimpleDateFormat format(pattern, locale, status);
  if (U_FAILURE(status)) return {};
  icu::UnicodeString out;
  format.format(static_cast<UDate>(date.time_since_epoch().count()), out);
  std::string text;
  out.toUTF8String(text);
  return text;
}

}  // namespace

Fmt::Fmt(Now now) : now_(std::move(now)) {}

Date Fmt::day(const std::string& text) const {
  if (auto it = dayCache_.find(text); it != dayCache_.end()) return it->second;
  const std::vector<std::int64_t> numbers = numbersBetweenHyphens(text);
  const std::optional<Date> placed = numbers.size() == 3 ? calendarDate(numbers) : std::nullopt;
  const Date date = placed.value_or(now_());
  dayCache_.emplace(text, date);
  return date;
}

// The templates' skeletons: "EEE HH:mm" without its literal space and colon.
std::string Fmt::monthDay(Date date, const std::string& locale) {
  return formatLocalized(date, locale, "MMMd");
}
std::string Fmt::weekday(Date date, const std::string& locale) {
  return formatLocalized(date, locale, "EEE");
}
std::string Fmt::clockTime(Date date, const std::string& locale) {
  return formatLocalized(date, locale, "EEEHHmm");
}

}  // namespace statusdock
