// Text lookup: the host's strings by key, with plural choice and placeholder filling.
#include <charconv>
#include <cstdint>

#include "apps/desktop/native/statusdock/store.h"

namespace statusdock {
namespace {

// A whole decimal number read strictly: optional sign, one or more digits, nothing else, within
// 64 bits. Leading zeros are fine.
std::optional<std::int64_t> strictInteger(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse with the sign in place so that the most negative value is in range.
  std::string signedText = (negative ? "-" : "") + std::string(digits);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
  if (ec != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string MenubarStore::s(const std::string& key) const {
  const auto& table = strings();
  auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

std::string MenubarStore::s(const std::string& key, const Variables& variables) const {
  std::string lookup = key;
  if (auto n = variables.find("n"); n != variables.end()) {
    if (auto number = strictInteger(n->second)) {
      std::string plural = key + (*number == 1 ? "_one" : "_other");
      if (strings().contains(plural)) lookup = std::move(plural);
    }
  }
  // The same filling as Fmt's templates: entry after entry, literal and case-sensitive.
  return Fmt::fillTemplate(s(lookup), variables);
}

}  // namespace statusdock
