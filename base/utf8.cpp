// The UTF-8 and UTF-16 codecs: one decoder that every function here shares, so that they
// agree on what well-formed means.
#include "base/text.h"

#include <cstdint>
#include <cstring>

#include "base/utf8_char.h"

namespace base {

Utf8Char decodeUtf8At(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
  const std::size_t left = text.size() - pos;
  const std::uint8_t b0 = byte(0);
  if (b0 < 0x80) return {b0, 1, true};

  std::size_t length = 0;
  char32_t cp = 0;
  bool wellFormed = true;
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  if (b0 >= 0xC0 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1Fu;
    wellFormed = b0 >= 0xC2;  // 0xC0 and 0xC1 start only overlong forms
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF7) {
    length = 4;
    cp = b0 & 0x07u;
    wellFormed = b0 <= 0xF4;    // above U+10FFFF
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return {};
  }
  if (left < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t b = byte(i);
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) wellFormed = false;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  return {cp, length, wellFormed};
}

namespace {

std::size_t utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes UTF-16; an unpaired surrogate is either refused or replaced by U+FFFD.
std::optional<std::string> fromUtf16(std::u16string_view text, bool lossy) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      appendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
      if (!lossy) return std::nullopt;
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    // Runs of ASCII are checked a word at a time: channel packets carry megabytes of base64.
    while (pos + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + pos, sizeof word);
      if ((word & 0x8080808080808080u) != 0) break;
      pos += 8;
    }
    if (pos == text.size()) break;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Char d = decodeUtf8At(text, pos);
    if (!d.wellFormed) return false;
    pos += d.length;
  }
  return true;
}

std::optional<std::size_t> utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char d = decodeUtf8At(text, pos);
    if (!d.wellFormed) return std::nullopt;
    units += utf16Units(d.codePoint);
    pos += d.length;
  }
  return units;
}

std::optional<std::size_t> utf8OffsetOfUtf16(std::string_view text, std::size_t utf16Offset) {
  if (!isValidUtf8(text)) return std::nullopt;
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Char d = decodeUtf8At(text, pos);
    const std::size_t next = units + utf16Units(d.codePoint);
    if (next > utf16Offset) return pos;  // exact start, or between the halves of a pair
    units = next;
    pos += d.length;
  }
  if (units == utf16Offset) return pos;
  return std::nullopt;
}

std::optional<std::size_t> utf16OffsetOfUtf8(std::string_view text, std::size_t byteOffset) {
  if (byteOffset > text.size() || !isValidUtf8(text)) return std::nullopt;
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < byteOffset) {
    const Utf8Char d = decodeUtf8At(text, pos);
    units += utf16Units(d.codePoint);
    pos += d.length;
  }
  if (pos != byteOffset) return std::nullopt;
  return units;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char d = decodeUtf8At(text, pos);
    if (!d.wellFormed) return std::nullopt;
    if (d.codePoint >= 0x10000) {
      const char32_t v = d.codePoint - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(d.codePoint);
    }
    pos += d.length;
  }
  return out;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text) { return fromUtf16(text, false); }

std::string utf16ToUtf8Lossy(std::u16string_view text) { return *fromUtf16(text, true); }

}  // namespace base
