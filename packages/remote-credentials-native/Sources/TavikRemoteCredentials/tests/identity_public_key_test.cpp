#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.h"
#include "base/hex.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/keychain_test_support.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/test_bytes.h"

namespace credentials {
namespace {

namespace keychain = platform::keychain;
using testing::fromHex;

IdentityPublicKey rfc6979Key() {
  return {"EC", "P-256", std::string(testing::kRfc6979X), std::string(testing::kRfc6979Y)};
}

TEST(CanonicalBase64Url, AcceptsOnlyTheOneSpellingOfEachByteString) {
  const struct {
    const char* text;
    std::optional<const char*> hex;
  } cases[] = {
      {"AQ", "01"},       {"AQE", "0101"},  {"_-8", "ffef"},
      {"AR", std::nullopt},   // spare bits set
      {"A", std::nullopt},    // length 1 modulo 4
      {"", std::nullopt},     {"AQ==", std::nullopt}, {"AQ=", std::nullopt},
      {"A+8", std::nullopt},  {"A/8", std::nullopt},  {" AQ", std::nullopt},
      {"AQ\n", std::nullopt}, {"A\xc3\xa9", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto decoded = decodeCanonicalBase64Url(c.text);
    if (c.hex) {
      ASSERT_TRUE(decoded) << c.text;
      EXPECT_EQ(base::hexEncode(*decoded), *c.hex) << c.text;
    } else {
      ASSERT_FALSE(decoded) << c.text;
      EXPECT_EQ(decoded.error(), CredentialError::invalidMessage) << c.text;
    }
  }
}

TEST(IdentityPublicKey, WritesItsJwkInFieldOrderOrSorted) {
  const auto key = rfc6979Key();
  EXPECT_EQ(base::writeJson(key.toJson(), {.sortKeys = true}),
            R"({"crv":"P-256","kty":"EC","x":"YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y",)"
            R"("y":"eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk"})");
  EXPECT_EQ(base::writeJson(key.toJson(), {.sortKeys = false}),
            R"({"kty":"EC","crv":"P-256","x":"YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y",)"
            R"("y":"eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk"})");
}

TEST(IdentityPublicKey, ReadsTheFourStringsAndIgnoresOthers) {
  std::string why;
  const auto read = IdentityPublicKey::fromJson(
      base::Json{{"kty", "EC"}, {"crv", "P-256"}, {"x", "a"}, {"y", "b"}, {"kid", "ignored"}}, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(*read, (IdentityPublicKey{"EC", "P-256", "a", "b"}));
  EXPECT_FALSE(IdentityPublicKey::fromJson(base::Json{{"kty", "EC"}, {"crv", "P-256"}, {"x", "a"}}, why));
  EXPECT_FALSE(IdentityPublicKey::fromJson(base::Json{{"kty", "EC"}, {"crv", "P-256"}, {"x", "a"}, {"y", 1}}, why));
}

TEST(IdentityPublicKey, ThumbprintIsTheRfc7638Digest) {
  const auto key = rfc6979Key();
  // Computed independently from the canonical JWK text.
  EXPECT_EQ(key.thumbprint(), "DOvxvJiAdIqVWIkFt5hDtCunXLF0BV4-JGv4f-ALSm0");
  // The type and curve are always written as EC and P-256, whatever the key holds.
  EXPECT_EQ((IdentityPublicKey{"ec", "P-384", key.x, key.y}).thumbprint(), key.thumbprint());
  IdentityPublicKey changed = key;
  changed.x[5] = changed.x[5] == 'a' ? 'b' : 'a';
  EXPECT_NE(changed.thumbprint(), key.thumbprint());
}

// The JWK of an uncompressed point given in hexadecimal.
IdentityPublicKey jwkOf(std::string_view x963) {
  const Bytes point = fromHex(x963);
  return {"EC", "P-256", base::base64UrlEncode(ByteView(point).subspan(1, 32)),
          base::base64UrlEncode(ByteView(point).subspan(33))};
}

TEST(IdentityPublicKey, SecurityKeyAcceptsAValidPoint) {
  for (const std::string_view point : {testing::kRfc6979Point, testing::kPointAtXZero}) {
    const auto platformKey = jwkOf(point).securityKey();
    ASSERT_TRUE(platformKey) << point;
    EXPECT_EQ(keychain::copyExternalRepresentation(*platformKey), fromHex(point));
    EXPECT_EQ(IdentityPublicKey::fromKey(*platformKey).value(), jwkOf(point));
  }
  EXPECT_EQ(jwkOf(testing::kRfc6979Point), rfc6979Key());
}

TEST(IdentityPublicKey, SecurityKeyRefusesInTheStatedOrder) {
  const auto good = rfc6979Key();
  const Bytes x = fromHex(std::string(testing::kRfc6979Point).substr(2, 64));
  const std::string x31 = base::base64UrlEncode(ByteView(x).first(31));
  Bytes x33Bytes = x;
  x33Bytes.push_back(0);
  const std::string x33 = base::base64UrlEncode(x33Bytes);
  std::string spareBits = good.x;
  spareBits.back() = 'Z';  // the last character carries two unused bits
  std::string offCurveY = good.y;
  offCurveY.back() = 'o';

  const struct {
    const char* what;
    IdentityPublicKey key;
    CredentialError error;
  } cases[] = {
      {"type in lower case", {"ec", "P-256", "!", "!"}, CredentialError::invalidIdentity},
      {"another curve", {"EC", "P-384", "!", "!"}, CredentialError::invalidIdentity},
      {"padded x", {"EC", "P-256", good.x + "=", good.y}, CredentialError::invalidMessage},
      {"x with +", {"EC", "P-256", "+" + good.x.substr(1), good.y}, CredentialError::invalidMessage},
      {"y with /", {"EC", "P-256", good.x, "/" + good.y.substr(1)}, CredentialError::invalidMessage},
      {"spare bits in x", {"EC", "P-256", spareBits, good.y}, CredentialError::invalidMessage},
      {"31-byte x", {"EC", "P-256", x31, good.y}, CredentialError::invalidIdentity},
      {"33-byte x", {"EC", "P-256", x33, good.y}, CredentialError::invalidIdentity},
      {"padded x before short y", {"EC", "P-256", good.x + "=", x31}, CredentialError::invalidMessage},
      {"point off the curve", {"EC", "P-256", good.x, offCurveY}, CredentialError::invalidIdentity},
      {"x written as the field prime", jwkOf(testing::kPointAtXZeroWrittenAsP), CredentialError::invalidIdentity},
  };
  for (const auto& c : cases) {
    const auto result = c.key.securityKey();
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.error(), c.error) << c.what;
  }
}

using IdentityKeyTest = testing::KeychainTest;

TEST_F(IdentityKeyTest, EphemeralKeysSignWithTheirPublishedKey) {
  const auto a = IdentityKey::ephemeral();
  const auto b = IdentityKey::ephemeral();
  ASSERT_TRUE(a && b);
  EXPECT_NE((*a)->publicKey(), (*b)->publicKey());
  EXPECT_EQ((*a)->publicKey().x.size(), 43u);

  // The keychain's DER signature verifies against the JWK a peer would receive.
  const auto signature = keychain::createSignature((*a)->key(), keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256,
                                                   asBytes("offer"));
  ASSERT_EQ(signature.status, keychain::Status::success);
  const auto raw = crypto::ecdsaDerToRaw(signature.data);
  ASSERT_TRUE(raw);
  const auto point = keychain::copyExternalRepresentation(*(*a)->publicKey().securityKey());
  ASSERT_TRUE(point);
  EXPECT_TRUE(crypto::P256PublicKey::fromX963(*point)->verify(asBytes("offer"), *raw));
}

// A public half copied from a private key is made lazily; it must still verify what its private
// key signs, agree the same secret as the peer's copy, and read out the point it was made from.
TEST_F(IdentityKeyTest, CopiedPublicHalfVerifiesAndAgreesLikeTheKeyItCameFrom) {
  const auto a = IdentityKey::ephemeral();
  const auto b = IdentityKey::ephemeral();
  ASSERT_TRUE(a && b);
  const auto publicA = keychain::copyPublicKey((*a)->key());
  const auto publicB = keychain::copyPublicKey((*b)->key());
  ASSERT_TRUE(publicA && publicB);
  EXPECT_EQ(keychain::keyClassOf(publicA), keychain::KeyClass::publicKey);
  EXPECT_EQ(keychain::copyExternalRepresentation(publicA),
            keychain::copyExternalRepresentation(*(*a)->publicKey().securityKey()));

  constexpr auto kEcdsa = keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256;
  const auto signature = keychain::createSignature((*a)->key(), kEcdsa, asBytes("offer"));
  ASSERT_EQ(signature.status, keychain::Status::success);
  EXPECT_TRUE(keychain::verifySignature(publicA, kEcdsa, asBytes("offer"), signature.data));
  EXPECT_FALSE(keychain::verifySignature(publicB, kEcdsa, asBytes("offer"), signature.data));
  EXPECT_FALSE(keychain::verifySignature(publicA, kEcdsa, asBytes("offer!"), signature.data));

  constexpr auto kEcdh = keychain::KeyAlgorithm::ecdhKeyExchangeStandard;
  const auto ab = keychain::copyKeyExchangeResult((*a)->key(), kEcdh, publicB);
  const auto ba = keychain::copyKeyExchangeResult((*b)->key(), kEcdh, publicA);
  ASSERT_EQ(ab.status, keychain::Status::success);
  ASSERT_EQ(ba.status, keychain::Status::success);
  EXPECT_EQ(ab.data.size(), 32u);
  EXPECT_TRUE(ab.data == ba.data);
  // The copy is public: it neither signs nor agrees.
  EXPECT_EQ(keychain::createSignature(publicA, kEcdsa, asBytes("offer")).status, keychain::Status::param);
  EXPECT_EQ(keychain::copyKeyExchangeResult(publicA, kEcdh, publicB).status, keychain::Status::param);
}

// A key serves one channel's every packet: each signature draws its own nonce, a refused
// signature leaves the next check unaffected, each agreement is with the peer it is given, and
// threads may use the key at once.
TEST_F(IdentityKeyTest, AKeyUsedOverAndOverSignsAnewAndAgreesWithEachPeerInTurn) {
  constexpr auto kEcdsa = keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256;
  constexpr auto kEcdh = keychain::KeyAlgorithm::ecdhKeyExchangeStandard;
  const auto own = IdentityKey::ephemeral().value();
  const auto ownPublic = keychain::copyPublicKey(own->key());
  const auto message = asBytes("ready");

  const auto first = keychain::createSignature(own->key(), kEcdsa, message);
  const auto second = keychain::createSignature(own->key(), kEcdsa, message);
  ASSERT_EQ(first.status, keychain::Status::success);
  ASSERT_EQ(second.status, keychain::Status::success);
  // Equal first halves would mean a nonce used twice, which gives the private key away.
  const auto raw1 = crypto::ecdsaDerToRaw(first.data).value();
  const auto raw2 = crypto::ecdsaDerToRaw(second.data).value();
  EXPECT_FALSE(std::equal(raw1.begin(), raw1.begin() + 32, raw2.begin()));
  EXPECT_FALSE(keychain::verifySignature(ownPublic, kEcdsa, asBytes("ready!"), first.data));
  EXPECT_TRUE(keychain::verifySignature(ownPublic, kEcdsa, message, first.data));
  EXPECT_TRUE(keychain::verifySignature(ownPublic, kEcdsa, message, second.data));

  std::vector<base::SecretBytes> secrets;
  for (int peer = 0; peer < 3; ++peer) {
    const auto other = IdentityKey::ephemeral().value();
    const auto mine = keychain::copyKeyExchangeResult(own->key(), kEcdh, keychain::copyPublicKey(other->key()));
    const auto theirs = keychain::copyKeyExchangeResult(other->key(), kEcdh, ownPublic);
    ASSERT_EQ(mine.status, keychain::Status::success);
    EXPECT_TRUE(mine.data == theirs.data) << peer;
    for (const auto& earlier : secrets) EXPECT_FALSE(earlier == mine.data) << peer;
    secrets.push_back(mine.data);
  }

  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const std::string text = "packet " + std::to_string(t);
      for (int i = 0; i < 10; ++i) {
        const auto signature = keychain::createSignature(own->key(), kEcdsa, asBytes(text));
        if (signature.status == keychain::Status::success &&
            keychain::verifySignature(ownPublic, kEcdsa, asBytes(text), signature.data) &&
            !keychain::verifySignature(ownPublic, kEcdsa, message, signature.data)) {
          ++good;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(good.load(), 40);
}

TEST_F(IdentityKeyTest, RefusesKeysThatCannotServe) {
  const auto ephemeral = IdentityKey::ephemeral();
  ASSERT_TRUE(ephemeral);
  // A private key has no external representation here.
  const auto fromPrivate = IdentityPublicKey::fromKey((*ephemeral)->key());
  ASSERT_FALSE(fromPrivate);
  EXPECT_EQ(fromPrivate.error(), CredentialError::invalidIdentity);
  // A public key cannot sign.
  const auto fromPublic = IdentityKey::fromKey(*rfc6979Key().securityKey());
  ASSERT_FALSE(fromPublic);
  EXPECT_EQ(fromPublic.error(), CredentialError::invalidIdentity);
  EXPECT_EQ(IdentityKey::fromKey(nullptr).error(), CredentialError::invalidIdentity);
}

TEST_F(IdentityKeyTest, EphemeralIsUnavailableWhenNoKeyCanBeMade) {
  testing::failNext("createRandomKey", "param");
  const auto made = IdentityKey::ephemeral();
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), CredentialError::unavailable);
}

}  // namespace
}  // namespace credentials
