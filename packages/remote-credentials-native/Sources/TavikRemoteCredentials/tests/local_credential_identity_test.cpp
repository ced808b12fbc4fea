#include <gtest/gtest.h>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/local_credential_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/test_bytes.h"

namespace credentials {
namespace {

const std::string kX(testing::kRfc6979X);
const std::string kY(testing::kRfc6979Y);

LocalCredentialIdentity descriptor() {
  return {1, "device/1", "membership-7", IdentityRealm::global, {"EC", "P-256", kX, kY}};
}

// The descriptor's text with one member replaced (or removed, with a null).
std::string textWith(const std::string& key, base::Json value) {
  auto json = *base::parseJson(*descriptor().encoded());
  if (value.is_null()) json.erase(key);
  else json[key] = std::move(value);
  return *base::writeJson(json);
}

TEST(LocalCredentialIdentity, EncodesWithSortedKeysAndEscapedSlashes) {
  const auto text = descriptor().encoded();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"({"device":"device\/1","membership":"membership-7","publicKey":{"crv":"P-256","kty":"EC",)"
                   R"("x":"YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y","y":"eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk"},)"
                   R"("realm":"global","version":1})");
}

TEST(LocalCredentialIdentity, TheTextOfOneSideIsAcceptedByThePeer) {
  const auto decoded =
      LocalCredentialIdentity::decode(*descriptor().encoded(), "device/1", "membership-7", IdentityRealm::global);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, descriptor());
}

TEST(LocalCredentialIdentity, ExtraMembersAreIgnoredAndDropped) {
  const auto decoded = LocalCredentialIdentity::decode(textWith("future", "x"), "device/1", "membership-7",
                                                       IdentityRealm::global);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, descriptor());
}

TEST(LocalCredentialIdentity, LengthLimitComesBeforeParsing) {
  const std::string base = textWith("pad", "");
  const std::string exactly4096 = textWith("pad", std::string(4096 - base.size(), 'p'));
  ASSERT_EQ(exactly4096.size(), 4096u);
  EXPECT_TRUE(LocalCredentialIdentity::decode(exactly4096, "device/1", "membership-7", IdentityRealm::global));
  const std::string over = textWith("pad", std::string(4097 - base.size(), 'p'));
  ASSERT_EQ(over.size(), 4097u);
  EXPECT_EQ(LocalCredentialIdentity::decode(over, "device/1", "membership-7", IdentityRealm::global).error(),
            CredentialError::invalidIdentity);
}

TEST(LocalCredentialIdentity, RefusesInTheStatedOrder) {
  const std::string good = *descriptor().encoded();
  const std::string long513(513, 'd');
  const std::string padded = kX + "=";
  const auto withKey = [&](const std::string& x, const std::string& y) {
    return base::Json{{"kty", "EC"}, {"crv", "P-256"}, {"x", x}, {"y", y}};
  };
  std::string offCurveY = kY;
  offCurveY.back() = 'o';

  const struct {
    const char* what;
    std::string text;
    std::string device = "device/1";
    std::string membership = "membership-7";
    IdentityRealm realm = IdentityRealm::global;
    CredentialError error = CredentialError::invalidIdentity;
  } cases[] = {
      {"not JSON", "{\"version\":1"},
      {"an array", "[1]"},
      {"no public key", textWith("publicKey", nullptr)},
      {"a realm in another case", textWith("realm", "Global")},
      {"an empty realm", textWith("realm", "")},
      {"a version as text", textWith("version", "1")},
      {"a fractional version", textWith("version", 1.5)},
      {"a public key without y", textWith("publicKey", {{"kty", "EC"}, {"crv", "P-256"}, {"x", kX}})},
      {"version 2", textWith("version", 2)},
      {"version 2 before a padded key",
       *base::writeJson([&] {
         auto j = *base::parseJson(good);
         j["version"] = 2;
         j["publicKey"] = withKey(padded, kY);
         return j;
       }())},
      {"another device", good, "Device/1"},
      {"a device mismatch before a padded key", textWith("publicKey", withKey(padded, kY)), "device/2"},
      {"an expected device of 513 bytes", textWith("device", long513), long513},
      {"an empty expected device", textWith("device", ""), ""},
      {"another membership", good, "device/1", "membership-8"},
      {"a membership of 513 bytes", textWith("membership", long513), "device/1", long513},
      {"an empty membership", textWith("membership", ""), "device/1", ""},
      {"another realm", good, "device/1", "membership-7", IdentityRealm::cn},
      {"a padded coordinate", textWith("publicKey", withKey(padded, kY)), "device/1", "membership-7",
       IdentityRealm::global, CredentialError::invalidMessage},
      {"a point off the curve", textWith("publicKey", withKey(kX, offCurveY))},
      {"a key of another type", textWith("publicKey", {{"kty", "OKP"}, {"crv", "P-256"}, {"x", kX}, {"y", kY}})},
  };
  for (const auto& c : cases) {
    const auto result = LocalCredentialIdentity::decode(c.text, c.device, c.membership, c.realm);
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.error(), c.error) << c.what;
  }
}

TEST(LocalCredentialIdentity, AnInvalidUtf8TextCannotBeEncoded) {
  auto bad = descriptor();
  bad.device = "\xff";
  EXPECT_EQ(bad.encoded().error(), CredentialError::unavailable);
}

}  // namespace
}  // namespace credentials
