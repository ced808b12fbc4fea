#pragma once
// Bytes as hexadecimal text: two digits per byte, as logs and test scripts write them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The value of one hexadecimal digit in either case; -1 for any other character.
int hexDigitValue(char c);

// Lower-case digits, no separators.
std::string hexEncode(std::span<const std::uint8_t> bytes);
// Digits in either case; blanks between bytes are allowed. nullopt for anything else, or an
// odd digit count within a byte.
std::optional<std::vector<std::uint8_t>> hexDecode(std::string_view text);

}  // namespace base
