#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/uuid.h"

namespace base {
namespace {

TEST(Uuid, RandomIsUpperCaseVersion4WithTheRfcVariant) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string text = randomUuidString();
    ASSERT_EQ(text.size(), 36u);
    for (std::size_t j = 0; j < text.size(); ++j) {
      const char c = text[j];
      if (j == 8 || j == 13 || j == 18 || j == 23) {
        EXPECT_EQ(c, '-') << text;
      } else {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << text;
      }
    }
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(canonicalUuid(text), text);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, ParsesEitherCaseIntoTheCanonicalForm) {
  const auto uuid = Uuid::parse("0a1B2c3D-4e5F-6789-aBcD-eF0123456789");
  ASSERT_TRUE(uuid);
  EXPECT_EQ(uuid->bytes[0], 0x0A);
  EXPECT_EQ(uuid->bytes[15], 0x89);
  EXPECT_EQ(uuid->toString(), "0A1B2C3D-4E5F-6789-ABCD-EF0123456789");
  EXPECT_EQ(canonicalUuid("00000000-0000-0000-0000-000000000000"),
            "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, RefusesAnythingButEightFourFourFourTwelveHex) {
  const char* refused[] = {
      "",
      "0A1B2C3D4E5F6789ABCDEF0123456789",        // no dashes
      "0A1B2C3D-4E5F-6789-ABCD-EF012345678",     // short
      "0A1B2C3D-4E5F-6789-ABCD-EF01234567890",   // long
      "0A1B2C3D-4E5F-6789-ABCDE-F0123456789",    // dash misplaced
      "0A1B2C3D-4E5F-6789-ABCD_EF0123456789",    // wrong separator
      "0A1B2C3G-4E5F-6789-ABCD-EF0123456789",    // not hex
      "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}",  // braces
      " 0A1B2C3D-4E5F-6789-ABCD-EF012345678",
      "+A1B2C3D-4E5F-6789-ABCD-EF0123456789",
  };
  for (const char* text : refused) EXPECT_EQ(canonicalUuid(text), std::nullopt) << text;
}

}  // namespace
}  // namespace base
