#pragma once
// A number as the shared JSON writer writes it, for a caller that writes a fixed-shape text
// straight into its own room: the same bytes, without a call into the writer per value.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace base {

// The most bytes one number takes.
inline constexpr std::size_t kJsonNumberMost = 32;

// Writes the number at `at` (room for kJsonNumberMost bytes): whole numbers below 2^53 as
// integers (-0 as 0), any other in the shortest form that reads back as the same number.
// Gives the end of the text, or nullptr for a number JSON cannot carry (not finite).
inline char* writeJsonNumber(char* at, double d) {
  constexpr double kTwo53 = 9007199254740992.0;
  // The range is checked before the conversion, which is undefined outside it; a number that
  // is not finite fails the check.
  if (std::fabs(d) < kTwo53) {
    if (const auto whole = static_cast<std::int64_t>(d); static_cast<double>(whole) == d) {
      return std::to_chars(at, at + kJsonNumberMost, whole).ptr;
    }
  } else if (!std::isfinite(d)) {
    return nullptr;
  }
  return std::to_chars(at, at + kJsonNumberMost, d).ptr;
}

}  // namespace base
