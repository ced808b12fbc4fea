#include <gtest/gtest.h>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"

namespace credentials {
namespace {

TEST(ValidIdentityId, AcceptsOnlyCanonicalLowerCaseVersion4) {
  const std::string good = "3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10";
  EXPECT_TRUE(validIdentityID(good));
  for (char variant : {'8', '9', 'a', 'b'}) {
    std::string text = good;
    text[19] = variant;
    EXPECT_TRUE(validIdentityID(text)) << text;
  }

  auto with = [&](std::size_t at, char c) {
    std::string text = good;
    text[at] = c;
    return text;
  };
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string refused[] = {
      upper,
      "3F2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10",  // one upper-case digit
      with(14, '1'),                           // version 1
      with(19, 'c'),                           // another variant
      with(19, '7'),
      "{" + good + "}",
      "3f2b8c1e9a4d4c7e8b210d5f6a7e9c10",
      " " + good,
      good + " ",
      good.substr(1),
      good + "0",
      with(8, '_'),
      with(3, 'g'),
      "",
  };
  for (const auto& text : refused) EXPECT_FALSE(validIdentityID(text)) << '"' << text << '"';
}

TEST(ValidIdentityId, NewIdentifiersPass) {
  const auto a = newIdentityID();
  EXPECT_TRUE(validIdentityID(a)) << a;
  EXPECT_NE(a, newIdentityID());
}

}  // namespace
}  // namespace credentials
