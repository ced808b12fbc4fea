#include "base/text.h"

#include "base/utf8_char.h"

namespace base {
namespace {

bool isWhiteSpace(char32_t c) {
  if (c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
  // General category Z: space separators, the line separator and the paragraph separator.
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point that starts at `i`, read as its bits spell it; `length` gets its byte count. A
// byte that starts no sequence, or one cut short by the end, counts as one byte that is not white
// space.
char32_t codePointAt(std::string_view s, std::size_t i, std::size_t& length) {
  const Utf8Char c = decodeUtf8At(s, i);
  if (c.length == 0) {
    length = 1;
    return 0xFFFD;
  }
  length = c.length;
  return c.codePoint;
}

// The start of the code point that ends just before `end`.
std::size_t previousStart(std::string_view s, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && end - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
  // Most texts start and end with a visible ASCII character: then there is nothing to trim (a
  // byte below 0x80 is a whole character, never the end of a longer one).
  const auto visibleAscii = [](char c) { return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80; };
  if (!text.empty() && visibleAscii(text.front()) && visibleAscii(text.back())) return text;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    if (!isWhiteSpace(codePointAt(text, begin, length))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previousStart(text, end);
    std::size_t length = 0;
    const char32_t c = codePointAt(text, start, length);
    if (start + length != end || !isWhiteSpace(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace base
