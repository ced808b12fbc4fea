#pragma once
// Whole-string decimal integers, for numbers that arrive as text (arguments, environment,
// headers). The accepted form is an optional '+' or '-' followed by one or more ASCII digits,
// and nothing else: no spaces, no "0x", no fraction or exponent. Leading zeros are allowed,
// "-0" is 0, and a value outside T's range fails. Unsigned types refuse any '-', even "-0",
// so that a negative count is never silently read as zero.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace base {

template <class T>
std::optional<T> parseDecimal(std::string_view text) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  if (negative && std::is_unsigned_v<T>) return std::nullopt;
  // from_chars reads a '-' itself but not a '+', so a negative number keeps its sign.
  const std::string_view number = negative ? text : digits;
  T value{};
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace base
