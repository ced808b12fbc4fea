#pragma once
// The panel's formatting: money, token counts, elapsed clocks, the day texts of the usage
// history, and dates in the host's locale. Numbers always use en_US conventions (comma
// grouping, full-stop decimals); dates follow the locale the host names.
//
// The money symbol and the day cache are state; the one `Fmt` lives with the store, which sets
// the symbol from every view it applies.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace statusdock {

// A point in time with millisecond resolution, wide enough for any date a calendar yields.
using Date = std::chrono::sys_time<std::chrono::milliseconds>;

class Fmt {
 public:
  using Now = std::function<Date()>;
  static constexpr const char* kInitialSymbol = "$";

  // `now` gives the current time: the date of a day text that names no day.
  explicit Fmt(Now now);

  const std::string& symbol() const { return symbol_; }
  void setSymbol(std::string symbol) { symbol_ = std::move(symbol); }

  // The largest amount money texts tell apart, a trillion: far above any cost the host
  // reports, and its text ("$1000000000.0k") still stands in a row.
  static constexpr double kLargestMoney = 1e12;

  // The symbol, then: "%.1fk" of thousands from 10000 up, the grouped whole amount from 100
  // up, else "%.2f" ($12.3k, $1,235, $42.07, $-3.50). Amounts beyond the largest either way
  // show as it ($1000000000.0k, $-1000000000000.00).
  std::string money(double amount) const;

  // A day text of three hyphen-separated numbers (year, month, day) at 12:00 local time; the
  // current time for a text without exactly three, or one the calendar cannot place. Read once
  // per text; the cache only grows.
  Date day(const std::string& text) const;

  // Whole number with en_US thousands separators (1,234).
  static std::string grouped(double value);
  // The largest count token texts tell apart, a quadrillion: far above any count the host
  // reports, and its text ("1000000.0B") leaves the task total in its row, even beside the
  // largest amount.
  static constexpr double kLargestTokens = 1e15;

  // 1.2B, 35M, 12K, 840. Counts beyond the largest show as it (1000000.0B); negative ones, and
  // one that is no number, as 0.
  static std::string tokens(double count);
  // Minutes and two-digit seconds, minutes unbounded (62:05).
  static std::string clock(double seconds);
  // Every "{{name}}" of an entry replaced by its value, entry after entry; placeholders
  // without an entry stay.
  static std::string fillTemplate(std::string text, const std::map<std::string, std::string>& vars);

  // Localized dates from the templates "MMMd", "EEE" and "EEE HH:mm", in the current time
  // zone ("Mar 5", "Tue", "Tue 14:05" in English).
  static std::string monthDay(Date date, const std::string& locale);
  static std::string weekday(Date date, const std::string& locale);
  static std::string clockTime(Date date, const std::string& locale);

 private:
  Now now_;
  std::string symbol_ = kInitialSymbol;
  mutable std::map<std::string, Date> dayCache_;
};

}  // namespace statusdock
