#include <gtest/gtest.h>

#include "base/hex.h"

namespace base {
namespace {

TEST(Hex, RoundTripsAndAcceptsBlanksBetweenBytes) {
  const std::vector<std::uint8_t> bytes = {0x07, 0x91, 0x00, 0xFF};
  EXPECT_EQ(hexEncode(bytes), "079100ff");
  EXPECT_EQ(hexDecode("079100ff"), bytes);
  EXPECT_EQ(hexDecode("07 91 00 FF"), bytes);
  EXPECT_EQ(hexDecode(""), std::vector<std::uint8_t>{});
}

TEST(Hex, RefusesStrayDigitsAndOtherCharacters) {
  EXPECT_EQ(hexDecode("079"), std::nullopt);
  EXPECT_EQ(hexDecode("0 7"), std::nullopt);
  EXPECT_EQ(hexDecode("0g"), std::nullopt);
  EXPECT_EQ(hexDecode("07,91"), std::nullopt);
}

}  // namespace
}  // namespace base
