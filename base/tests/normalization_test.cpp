#include <gtest/gtest.h>

#include "base/text.h"

namespace base {
namespace {

TEST(CanonicalComposition, MakesCanonicallyEquivalentTextsEqual) {
  // "é" precomposed and as "e" with a combining acute accent; Hangul jamo and their syllable.
  EXPECT_EQ(canonicalComposition("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(canonicalComposition("cafe\xcc\x81"), "caf\xc3\xa9");
  EXPECT_EQ(canonicalComposition("\xe1\x84\x80\xe1\x85\xa1"), "\xea\xb0\x80");
  // Compatibility forms stay apart: the "fi" ligature is not canonically "fi".
  EXPECT_EQ(canonicalComposition("\xef\xac\x81"), "\xef\xac\x81");
  EXPECT_EQ(canonicalComposition(""), "");
}

TEST(CanonicalComposition, RefusesIllFormedUtf8) {
  EXPECT_EQ(canonicalComposition("a\xff"), std::nullopt);
  EXPECT_EQ(canonicalComposition("\xed\xa0\x80"), std::nullopt);  // a surrogate code point
}

}  // namespace
}  // namespace base
