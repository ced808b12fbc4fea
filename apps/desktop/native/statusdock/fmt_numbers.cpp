// Number texts. They follow the printf and en_US conventions whatever the host's locale.
#include "apps/desktop/native/statusdock/fmt.h"

#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace statusdock {
namespace {

template <class... Args>
std::string printed(const char* format, Args... args) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, args...);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Callers only pass values well inside the 64-bit range; the clamp keeps the conversion
// defined for anything else.
std::int64_t toInt64(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// Nearest integer, halves away from zero.
std::int64_t rounded(double value) { return toInt64(std::round(value)); }

}  // namespace

std::string Fmt::grouped(double value) {
  UErrorCode status = U_ZERO_ERROR;
  const auto formatted = icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
                             .precision(icu::number::Precision::maxFraction(0))
                             .formatDouble(value, status);
  std::string text;
  if (U_SUCCESS(status)) {
    const icu::UnicodeString unicode = formatted.toString(status);
    if (U_SUCCESS(status)) unicode.toUTF8String(text);
  }
  if (text.empty()) text = std::to_string(toInt64(std::trunc(value)));
  return text;
}

std::string Fmt::money(double amount) const {
  // A text of hundreds of digits stands in no row; amounts past the largest shown, and sums
  // that overflowed, show as the largest, and one that is no number at all as nothing spent.
  amount = std::isnan(amount) ? 0 : std::clamp(amount, -kLargestMoney, kLargestMoney);
  if (amount >= 10000) return symbol_ + printed("%.1fk", amount / 1000);
  if (amount >= 100) return symbol_ + grouped(static_cast<double>(rounded(amount)));
  return symbol_ + printed("%.2f", amount);
}

std::string Fmt::tokens(double count) {
  // As with money: a count of hundreds of digits, or a sum that overflowed, stands in no row.
  count = std::isnan(count) ? 0 : std::min(count, kLargestTokens);
  const double millions = count / 1000000;
  if (millions >= 1000) return printed("%.1fB", millions / 1000);
  if (millions >= 1) return std::to_string(rounded(millions)) + "M";
  if (count >= 1000) return std::to_string(rounded(count / 1000)) + "K";
  return std::to_string(rounded(count > 0 ? count : 0));
}

std::string Fmt::clock(double seconds) {
  std::int64_t s = toInt64(std::trunc(seconds));
  if (s < 1) s = 0;
  return std::to_string(s / 60) + ":" + printed("%02d", static_cast<int>(s % 60));
}

std::string Fmt::fillTemplate(std::string text, const std::map<std::string, std::string>& vars) {
  for (const auto& [name, value] : vars) {
    const std::string placeholder = "{{" + name + "}}";
    std::size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
      text.replace(at, placeholder.size(), value);
      at += value.size();  // the inserted value is not searched again for this entry
    }
  }
  return text;
}

}  // namespace statusdock
