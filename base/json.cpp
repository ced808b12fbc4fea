// Reading JSON text.
#include "base/json.h"

#include <cstddef>

namespace base {
namespace {

// Deeper nesting than this is refused: copying, comparing and writing values recurse, and a
// line from outside must not be able to exhaust the stack.
constexpr std::size_t kMaxDepth = 512;

// A cheap pass over the text before the parser sees it. It refuses nesting deeper than the
// limit, and any NUL byte: the parser takes NUL for the end of input and would accept "1\0x".
// Valid JSON has no raw NUL, and on malformed text the depth count need not be exact, because
// the parser refuses that text anyway.
bool passesPrescan(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return false;
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
  // The parser skips a leading byte order mark; a JSON text here is only whitespace and value.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  if (!passesPrescan(text)) return std::nullopt;
  try {
    // Without exceptions the parser reports every failure (syntax, trailing bytes, ill-formed
    // UTF-8 or unpaired surrogate escapes) as a discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                             /*ignore_comments=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (...) {
    // Allocation failure is the only thing left that can throw.
    return std::nullopt;
  }
}

std::optional<Json> parseJsonObject(std::string_view text) {
  auto value = parseJson(text);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

}  // namespace base
