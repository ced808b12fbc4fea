#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/base64.h"

namespace base {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

struct Vector {
  std::string bytes;
  std::string base64;
  std::string base64url;
};

void PrintTo(const Vector& v, std::ostream* out) { *out << '"' << v.bytes << '"'; }

class Base64Vectors : public testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodeAndDecodeBothAlphabets) {
  const auto& v = GetParam();
  const std::vector<std::uint8_t> bytes = bytesOf(v.bytes);
  EXPECT_EQ(base64Encode(v.bytes), v.base64);
  EXPECT_EQ(base64Encode(bytes), v.base64);
  EXPECT_EQ(base64Decode(v.base64), bytes);
  EXPECT_EQ(base64EncodeSecret(bytes).text(), v.base64);
  const auto secret = base64DecodeSecret(v.base64);
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->text(), v.bytes);
  EXPECT_EQ(base64UrlEncode(v.bytes), v.base64url);
  EXPECT_EQ(base64UrlEncode(bytes), v.base64url);
  EXPECT_EQ(base64UrlDecode(v.base64url), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4648AndAlphabet, Base64Vectors,
    testing::Values(Vector{"", "", ""},
                    Vector{"f", "Zg==", "Zg"},
                    Vector{"fo", "Zm8=", "Zm8"},
                    Vector{"foo", "Zm9v", "Zm9v"},
                    Vector{"foob", "Zm9vYg==", "Zm9vYg"},
                    Vector{"fooba", "Zm9vYmE=", "Zm9vYmE"},
                    Vector{"foobar", "Zm9vYmFy", "Zm9vYmFy"},
                    // The two characters where the alphabets differ, and every bit set.
                    Vector{"\xFB\xFF\xBF", "+/+/", "-_-_"},
                    Vector{std::string("\x00\x00\x00\x00", 4), "AAAAAA==", "AAAAAA"},
                    Vector{"\xFF\xFF\xFF\xFF\xFF", "//////8=", "______8"}));

TEST(Base64Decode, RefusesEverythingButTheOneCanonicalForm) {
  const char* refused[] = {
      "Zg",         // padding missing
      "Zg=",        // padding short
      "Zg===",      // padding long
      "Zm8",        // padding missing
      "Z===",       // one character cannot carry a byte
      "Zm9vY",      // wrong length
      "=Zg=",       // padding first
      "Zg==Zg==",   // padding inside
      "Zm=v",       // padding inside a group
      "====",
      "Zh==",       // unused bits set
      "Zm9=",       // unused bits set
      "Zm9v\n",     // whitespace
      " Zm9v",
      "Zm 9v",
      "-_-_",       // URL alphabet
      "Zm9v.A==",
  };
  for (const char* text : refused) {
    EXPECT_EQ(base64Decode(text), std::nullopt) << text;
    EXPECT_EQ(base64DecodeSecret(text), std::nullopt) << text;
  }
  EXPECT_EQ(base64Decode(std::string_view("Zm9v\0AAA", 8)), std::nullopt);
}

TEST(Base64UrlDecode, RefusesPaddingOtherAlphabetAndNonCanonicalForms) {
  const char* refused[] = {
      "Zg==",  // padding is not part of base64url
      "Zm8=",
      "Z",      // one character cannot carry a byte
      "Zm9vY",
      "Zh",     // unused bits set
      "Zm9",
      "+/+/",   // standard alphabet
      "Zm9v ",
      "Zm\r9v",
  };
  for (const char* text : refused) EXPECT_EQ(base64UrlDecode(text), std::nullopt) << text;
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLength) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(255 - i));
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    EXPECT_EQ(base64DecodeSecret(base64EncodeSecret(bytes).text()), SecretBytes(std::span(bytes)));
    EXPECT_EQ(base64UrlDecode(base64UrlEncode(bytes)), bytes);
  }
}

}  // namespace
}  // namespace base
