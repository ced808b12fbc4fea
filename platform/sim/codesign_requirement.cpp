// The requirement language, as far as programs here write it: a code-directory hash, or an
// Apple-anchored identity (signing identifier and the leaf certificate's organisational unit), or
// the system's own signing identity.

#include "platform/codesign.h"

namespace platform::codesign {
namespace {

std::optional<std::uint8_t> hexNibble(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// A quoted string's contents: up to the next double quote, which must exist; empty fails.
std::optional<std::string> consumeQuoted(std::string_view& text) {
  if (!consume(text, "\"")) return std::nullopt;
  const auto close = text.find('"');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  std::string value(text.substr(0, close));
  text.remove_prefix(close + 1);
  return value;
}

std::optional<Requirement::Form> parseCodeDirectoryHash(std::string_view text) {
  if (!consume(text, "cdhash H\"")) return std::nullopt;
  Requirement::CodeDirectoryHash form;
  if (text.size() != form.hash.size() * 2 + 1 || text.back() != '"') return std::nullopt;
  for (std::size_t i = 0; i < form.hash.size(); ++i) {
    const auto hi = hexNibble(text[2 * i]);
    const auto lo = hexNibble(text[2 * i + 1]);
    if (!hi || !lo) return std::nullopt;
    form.hash[i] = static_cast<std::uint8_t>(*hi << 4 | *lo);
  }
  return form;
}

std::optional<Requirement::Form> parseAppleGenericIdentity(std::string_view text) {
  if (!consume(text, "anchor apple generic and identifier ")) return std::nullopt;
  auto identifier = consumeQuoted(text);
  if (!identifier || !consume(text, " and certificate leaf[subject.OU] = ")) return std::nullopt;
  auto team = consumeQuoted(text);
  if (!team || !text.empty()) return std::nullopt;
  return Requirement::AppleGenericIdentity{std::move(*identifier), std::move(*team)};
}

std::optional<Requirement::Form> parseAppleSystemIdentity(std::string_view text) {
  if (!consume(text, "identifier ")) return std::nullopt;
  auto identifier = consumeQuoted(text);
  if (!identifier || text != " and anchor apple") return std::nullopt;
  return Requirement::AppleSystemIdentity{std::move(*identifier)};
}

}  // namespace

std::optional<Requirement> Requirement::compile(std::string_view text) {
  auto form = parseCodeDirectoryHash(text);
  if (!form) form = parseAppleGenericIdentity(text);
  if (!form) form = parseAppleSystemIdentity(text);
  if (!form) return std::nullopt;
  return Requirement(std::move(*form), std::string(text));
}

}  // namespace platform::codesign
