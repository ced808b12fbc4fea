#pragma once
// UUIDs in the textual form the programs exchange: 8-4-4-4-12 hexadecimal digits, upper case.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // A version 4 (random) UUID from the cryptographic random source. Aborts the process if that
  // source fails, since nothing sensible can go on without it.
  static Uuid random();
  // Parses 8-4-4-4-12 hexadecimal digits in either case; nothing else is accepted (no braces,
  // no surrounding spaces). Any version and variant.
  static std::optional<Uuid> parse(std::string_view text);

  // Upper-case 8-4-4-4-12.
  std::string toString() const;

  bool operator==(const Uuid&) const = default;
};

// Upper-case text of a fresh random UUID.
std::string randomUuidString();

// The canonical (upper-case) form of a UUID written in either case; nullopt when it is not one.
std::optional<std::string> canonicalUuid(std::string_view text);

}  // namespace base
