#pragma once
// Texts made from a written record by small edits, for holding a written-form reader to the
// shared JSON reader's reading.

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace credentials::testing {

// `text` with its first `from` replaced by `to`; a `from` it lacks is a fault of the test.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "no " << from << " in " << text;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Calls `check` with `text` less each byte in turn, and with each byte in turn replaced by bytes
// that matter to a JSON reader; the second argument says which edit it is.
inline void forEachOneByteEdit(const std::string& text,
                               const std::function<void(const std::string&, const std::string&)>& check) {
  static constexpr char kBytes[] = "\"\\/}{,: 0-9Aa=+\x7f\x80\xff";
  const std::string replacements(kBytes, sizeof kBytes);  // with the closing NUL
  for (std::size_t at = 0; at < text.size(); ++at) {
    auto without = text;
    without.erase(at, 1);
    check(without, "without byte " + std::to_string(at));
    for (const char byte : replacements) {
      auto changed = text;
      changed[at] = byte;
      check(changed, "byte " + std::to_string(at) + " changed");
    }
  }
}

}  // namespace credentials::testing
