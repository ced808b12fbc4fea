#pragma once
// One UTF-8 character read at a byte position: the one reading that the codecs (base/text.h)
// and the white-space trimmer share.

#include <cstddef>
#include <string_view>

namespace base {

struct Utf8Char {
  char32_t codePoint = 0;   // what the sequence's bits spell, well-formed or not
  std::size_t length = 0;   // the bytes its first byte announces; 0 when that byte starts no
                            // sequence or the sequence runs past the end
  bool wellFormed = false;  // one of the well-formed byte sequences of Unicode table 3-7
  friend bool operator==(const Utf8Char&, const Utf8Char&) = default;
};

// The character that starts at `pos` (< text.size()). A byte of 0xC0 to 0xF7 announces a
// sequence of 2 to 4 bytes, as its high bits say; the sequence is well-formed only when it is the
// shortest form of a code point up to U+10FFFF that is not a surrogate.
Utf8Char decodeUtf8At(std::string_view text, std::size_t pos);

}  // namespace base
