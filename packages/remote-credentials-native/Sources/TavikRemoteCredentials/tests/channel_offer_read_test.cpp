#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_offer_read.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/test_bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/written_form_damage.h"

namespace credentials {

namespace {

using testing::replaced;

const IdentityPublicKey kKey{"EC", "P-256", std::string(testing::kRfc6979X), std::string(testing::kRfc6979Y)};

ChannelOffer offer(std::string membership, std::string from, IdentityRealm realm, std::int64_t expiresAt) {
  return {"tavik.remote-desktop.offer.v1", realm, std::move(membership), std::move(from), "host-1",
          "0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f", kKey, expiresAt};
}

std::string written(const ChannelOffer& o) { return o.payload().value(); }

void expectReadAsTheSharedReaderDoes(const std::string& text, const std::string& what) {
  EXPECT_EQ(ChannelOffer::fromPayload(asBytes(text)), readOfferJson(text)) << what << ": " << text;
}

TEST(ChannelOfferRead, WrittenFormReaderTakesWhatTheWriterMakesAsTheSharedReaderDoes) {
  const struct {
    const char* what;
    ChannelOffer offer;
  } cases[] = {
      {"an offer", offer("membership", "viewer-1", IdentityRealm::global, 1767225660000)},
      {"slashes and the other realm", offer("team/one", "/viewer/", IdentityRealm::cn, 1)},
      {"a negative expiry", offer("m", "v", IdentityRealm::global, -5)},
      {"the extremes of 64 bits", offer("m", "v", IdentityRealm::global, INT64_MIN)},
      {"zero and empty texts", offer("", "", IdentityRealm::global, 0)},
      {"the largest", offer("m", "v", IdentityRealm::global, INT64_MAX)},
  };
  for (const auto& c : cases) {
    const auto text = written(c.offer);
    EXPECT_EQ(readWrittenOfferForm(text), c.offer) << c.what;
    EXPECT_EQ(readOfferJson(text), c.offer) << c.what;
  }
  // The writer escapes a non-ASCII sender, so that offer is the shared reader's.
  const auto composed = offer("m", "\xc3\xa9" "a", IdentityRealm::global, 1);
  EXPECT_FALSE(readWrittenOfferForm(written(composed)));
  EXPECT_EQ(ChannelOffer::fromPayload(asBytes(written(composed))), composed);
}

TEST(ChannelOfferRead, RespelledOffersReadAsTheSharedReaderReadsThem) {
  const auto text = written(offer("team/one", "viewer-1", IdentityRealm::global, 1767225660000));
  const std::string expiry = R"("expiresAt":1767225660000)";
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"white space", replaced(text, R"(,"to":)", R"(, "to" : )"), true},
      {"the key's members sorted", replaced(text, R"("kty":"EC","crv":"P-256")", R"("crv":"P-256","kty":"EC")"), true},
      {"a kid in the key", replaced(text, R"(,"y":)", R"(,"kid":"k","y":)"), true},
      {"an extra member", replaced(text, R"(,"nonce")", R"(,"note":[1],"nonce")"), true},
      {"a slash not escaped", replaced(text, R"(team\/one)", "team/one"), true},
      {"a letter escaped", replaced(text, "viewer-1", R"(vi\u0065wer-1)"), true},
      {"expiry 2.0e12", replaced(text, expiry, R"("expiresAt":2.0e12)"), true},
      {"expiry -0", replaced(text, expiry, R"("expiresAt":-0)"), true},
      {"expiry 01", replaced(text, expiry, R"("expiresAt":01)"), false},
      {"expiry 2^63", replaced(text, expiry, R"("expiresAt":9223372036854775808)"), false},
      {"expiry -10^19", replaced(text, expiry, R"("expiresAt":-10000000000000000000)"), false},
      {"expiry a fraction", replaced(text, expiry, R"("expiresAt":1.5)"), false},
      {"expiry a string", replaced(text, expiry, R"("expiresAt":"1")"), false},
      {"realm in another case", replaced(text, R"("global")", R"("Global")"), false},
      {"realm unknown", replaced(text, R"("global")", R"("moon")"), false},
      {"the key a string", replaced(text, R"("ephemeral":{)", R"("ephemeral":"k","key":{)"), false},
      {"the key without y", replaced(text, R"(,"y":")" + std::string(testing::kRfc6979Y) + "\"", ""), false},
      {"no nonce", replaced(text, R"("nonce":"0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f",)", ""), false},
      {"a bad escape", replaced(text, R"(team\/one)", R"(team\qone)"), false},
      {"bytes that are not UTF-8", replaced(text, "viewer-1", "vi\xff"), false},
      {"trailing bytes", text + "x", false},
      {"inside an array", "[" + text + "]", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelOffer::fromPayload(asBytes(c.text)).has_value(), c.reads) << c.what;
    expectReadAsTheSharedReaderDoes(c.text, c.what);
  }
}

TEST(ChannelOfferRead, TruncatedAndDamagedOffersReadAsTheSharedReaderReadsThem) {
  const auto text = written(offer("team/one", "viewer-1", IdentityRealm::global, -1767225660000));
  for (std::size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(ChannelOffer::fromPayload(asBytes(text.substr(0, length)))) << "cut at " << length;
  }
  testing::forEachOneByteEdit(text, expectReadAsTheSharedReaderDoes);
}

}  // namespace
}  // namespace credentials
