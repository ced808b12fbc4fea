#pragma once
// Text as the programs measure it: UTF-8 on the wire, UTF-16 code units where the desktop
// counts lengths and offsets, and user-perceived characters (extended grapheme clusters) where
// people count.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// True when the bytes are well-formed UTF-8: shortest forms only, no surrogate code points,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Number of UTF-16 code units of valid UTF-8 text (a character outside the basic plane counts
// 2). nullopt when the text is not valid UTF-8.
std::optional<std::size_t> utf16Length(std::string_view text);

// Byte offset in valid UTF-8 text of the given UTF-16 offset. An offset that falls between the
// two halves of a surrogate pair is rounded down to the start of that character. nullopt when
// the offset is past the end or the text is not valid UTF-8; the end itself is a valid offset.
std::optional<std::size_t> utf8OffsetOfUtf16(std::string_view text, std::size_t utf16Offset);

// UTF-16 offset of a byte offset in valid UTF-8 text. nullopt when the byte offset is past the
// end or inside a character, or when the text is not valid UTF-8.
std::optional<std::size_t> utf16OffsetOfUtf8(std::string_view text, std::size_t byteOffset);

// Conversions. nullopt when the input is not valid UTF-8, or holds an unpaired surrogate.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// As utf16ToUtf8, but an unpaired surrogate becomes U+FFFD, so that text cut at arbitrary
// UTF-16 offsets can always be written out.
std::string utf16ToUtf8Lossy(std::u16string_view text);

// ---- User-perceived characters ----------------------------------------------------------
// Extended grapheme clusters as Unicode defines them: a letter with its combining marks, a flag,
// an emoji with modifiers or joined by ZWJ, and CR LF each count as one. Ill-formed UTF-8
// sequences count as one replacement character each.

std::size_t graphemeCount(std::string_view text);

// The longest prefix of at most `count` clusters; the whole text when it has fewer.
std::string_view graphemePrefix(std::string_view text, std::size_t count);

// The clusters in order, each a view into `text`, at most `limit` of them.
std::vector<std::string_view> graphemeClusters(std::string_view text,
                                               std::size_t limit = static_cast<std::size_t>(-1));

// Removes white space and line breaks from both ends: Unicode separators (spaces, line and
// paragraph separators), tab, line feed to carriage return and next-line.
std::string_view trimWhiteSpace(std::string_view text);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

// ---- Canonical equivalence --------------------------------------------------------------

// The text in Unicode normalization form C (canonical composition), so that canonically
// equivalent texts compare equal byte for byte. nullopt when the text is not valid UTF-8.
std::optional<std::string> canonicalComposition(std::string_view text);

}  // namespace base
