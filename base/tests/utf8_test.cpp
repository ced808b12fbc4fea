#include <cstddef>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/text.h"
#include "base/utf8_char.h"
#include "testkit/case_name.h"

namespace base {
namespace {

using testkit::PrintTo;

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::optional<std::size_t> utf16Units;  // nullopt: ill-formed
};

class Utf8Validation : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validation, AgreesAcrossValidationLengthAndConversion) {
  const auto& c = GetParam();
  EXPECT_EQ(isValidUtf8(c.bytes), c.utf16Units.has_value());
  EXPECT_EQ(utf16Length(c.bytes), c.utf16Units);
  const auto wide = utf8ToUtf16(c.bytes);
  EXPECT_EQ(wide.has_value(), c.utf16Units.has_value());
  if (wide) {
    EXPECT_EQ(wide->size(), *c.utf16Units);
    EXPECT_EQ(utf16ToUtf8(*wide), c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Validation,
    testing::Values(
        Utf8Case{"Empty", "", 0},
        Utf8Case{"Ascii", "hello", 5},
        Utf8Case{"Nul", std::string("a\0b", 3), 3},
        Utf8Case{"TwoByte", "\xC3\xA9", 1},
        Utf8Case{"ThreeByte", "\xE2\x82\xAC", 1},
        Utf8Case{"LastBmp", "\xEF\xBF\xBF", 1},
        Utf8Case{"FourByte", "\xF0\x9F\x98\x80", 2},
        Utf8Case{"MaxCodePoint", "\xF4\x8F\xBF\xBF", 2},
        Utf8Case{"Mixed", "a\xC3\xA9\xF0\x9F\x98\x80z", 5},
        Utf8Case{"LoneContinuation", "\x80", std::nullopt},
        Utf8Case{"InvalidLead", "\xFF", std::nullopt},
        Utf8Case{"OverlongTwoByte", "\xC0\xAF", std::nullopt},
        Utf8Case{"OverlongC1", "\xC1\xBF", std::nullopt},
        Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", std::nullopt},
        Utf8Case{"OverlongFourByte", "\xF0\x80\x80\xAF", std::nullopt},
        Utf8Case{"HighSurrogate", "\xED\xA0\x80", std::nullopt},
        Utf8Case{"LowSurrogate", "\xED\xBF\xBF", std::nullopt},
        Utf8Case{"AboveMax", "\xF4\x90\x80\x80", std::nullopt},
        Utf8Case{"F5Lead", "\xF5\x80\x80\x80", std::nullopt},
        Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", std::nullopt},
        Utf8Case{"ContinuationMissing", "\xE2\x82z", std::nullopt},
        Utf8Case{"TooManyContinuations", "\xC3\xA9\xA9", std::nullopt},
        // Long ASCII runs are checked a word at a time; what follows or straddles a word still counts.
        Utf8Case{"TwoByteAcrossAWordBoundary", "0123456\xC3\xA9" "89abcdef", 16},
        Utf8Case{"InvalidAfterLongAsciiRun", "0123456789abcdef\xFF", std::nullopt},
        Utf8Case{"TruncatedAfterLongAsciiRun", "0123456789abcde\xE2\x82", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// "a" U+00E9 U+1F600 "z": bytes 0,1,3,7,8; UTF-16 units 0,1,2,4,5.
const std::string kMixed = "a\xC3\xA9\xF0\x9F\x98\x80z";

TEST(Utf16Offsets, MapToByteOffsetsAndRoundDownInsideAPair) {
  const std::optional<std::size_t> expected[] = {0, 1, 3, 3, 7, 8, std::nullopt};
  for (std::size_t unit = 0; unit < std::size(expected); ++unit) {
    EXPECT_EQ(utf8OffsetOfUtf16(kMixed, unit), expected[unit]) << unit;
  }
  EXPECT_EQ(utf8OffsetOfUtf16("", 0), 0u);
  EXPECT_EQ(utf8OffsetOfUtf16("", 1), std::nullopt);
  EXPECT_EQ(utf8OffsetOfUtf16("a\xFF", 0), std::nullopt);
}

TEST(Utf16Offsets, ByteOffsetsMapBackOnlyAtCharacterStarts) {
  const std::optional<std::size_t> expected[] = {0, 1, std::nullopt, 2, std::nullopt,
                                                 std::nullopt, std::nullopt, 4, 5,
                                                 std::nullopt};
  for (std::size_t byte = 0; byte < std::size(expected); ++byte) {
    EXPECT_EQ(utf16OffsetOfUtf8(kMixed, byte), expected[byte]) << byte;
  }
  EXPECT_EQ(utf16OffsetOfUtf8("a\xFF", 1), std::nullopt);
}

TEST(Utf16ToUtf8, UnpairedSurrogatesAreRefusedOrReplaced) {
  const std::u16string cases[] = {u"a\xD83D", std::u16string(1, u'\xDE00') + u"b",
                                  u"\xDE00\xD83D"};
  const std::string lossy[] = {"a\xEF\xBF\xBD", "\xEF\xBF\xBD" "b",
                               "\xEF\xBF\xBD\xEF\xBF\xBD"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(utf16ToUtf8(cases[i]), std::nullopt) << i;
    EXPECT_EQ(utf16ToUtf8Lossy(cases[i]), lossy[i]) << i;
  }
  EXPECT_EQ(utf16ToUtf8Lossy(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
}

// One character read at a position: well-formed sequences; sequences their first byte announces
// that are ill-formed, read as their bits spell them; and bytes that start no sequence or
// sequences cut short by the end, which are read as nothing.
TEST(Utf8CharAt, ReadsWhatTheFirstByteAnnouncesAndSaysWhetherItIsWellFormed) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t pos;
    Utf8Char expected;
  };
  const Case cases[] = {
      {"Ascii", "A", 0, {0x41, 1, true}},
      {"Nul", std::string(1, '\0'), 0, {0, 1, true}},
      {"TwoByte", "\xC3\xA9", 0, {0xE9, 2, true}},
      {"ThreeByte", "\xE2\x82\xAC", 0, {0x20AC, 3, true}},
      {"FourByte", "\xF0\x9F\x98\x80", 0, {0x1F600, 4, true}},
      {"MaxCodePoint", "\xF4\x8F\xBF\xBF", 0, {0x10FFFF, 4, true}},
      {"AtAPositionInside", "a\xC3\xA9z", 1, {0xE9, 2, true}},
      {"OnlyItsOwnBytes", "\xC3\xA9\xA9", 0, {0xE9, 2, true}},
      {"OverlongTwoByte", "\xC0\xAF", 0, {0x2F, 2, false}},
      {"OverlongC1", "\xC1\xBF", 0, {0x7F, 2, false}},
      {"OverlongThreeByte", "\xE0\x80\xAF", 0, {0x2F, 3, false}},
      {"OverlongFourByte", "\xF0\x80\x80\xAF", 0, {0x2F, 4, false}},
      {"HighSurrogate", "\xED\xA0\x80", 0, {0xD800, 3, false}},
      {"AboveMax", "\xF4\x90\x80\x80", 0, {0x110000, 4, false}},
      {"F7Lead", "\xF7\xBF\xBF\xBF", 0, {0x1FFFFF, 4, false}},
      {"ContinuationMissing", "\xE2\x82z", 0, {0x20BA, 3, false}},
      {"LoneContinuation", "\x80", 0, {}},
      {"F8Lead", "\xF8\x88\x80\x80\x80", 0, {}},
      {"FFByte", "\xFF", 0, {}},
      {"TwoByteCutShort", "a\xC3", 1, {}},
      {"FourByteCutShort", "\xF0\x9F\x98", 0, {}},
  };
  for (const Case& c : cases) {
    const Utf8Char got = decodeUtf8At(c.bytes, c.pos);
    EXPECT_EQ(got.codePoint, c.expected.codePoint) << c.name;
    EXPECT_EQ(got.length, c.expected.length) << c.name;
    EXPECT_EQ(got.wellFormed, c.expected.wellFormed) << c.name;
  }
}

// White space at either end goes, up to the first character that is not; a byte that starts no
// sequence, or a separator cut short by the end, is not white space; an ill-formed sequence is
// read as its bits spell it.
TEST(TrimWhiteSpace, RemovesSeparatorsAndBreaksAtBothEndsUpToTheFirstOtherCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::string trimmed;
  };
  const Case cases[] = {
      {"Nothing", "word", "word"},
      {"AsciiBothEnds", "  word \n", "word"},
      {"Separators", "\t\u00a0\u2028\u3000\u0085x\u200a\r", "x"},
      {"Inside", " a b ", "a b"},
      {"OnlyWhiteSpace", " \n\t \u3000", ""},
      {"ZeroWidthIsNoSpace", "\u200bx\u200b", "\u200bx\u200b"},
      {"IllFormedByteStops", " \xFF x \xFF ", "\xFF x \xFF"},
      {"SeparatorCutShort", " \xE3\x80", "\xE3\x80"},
      {"LeadCutShort", " \xE3 ", "\xE3"},
      {"OverlongSpace", "\xC0\xA0x\xC0\xA0", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimWhiteSpace(c.text), c.trimmed) << c.name;
}

}  // namespace
}  // namespace base
