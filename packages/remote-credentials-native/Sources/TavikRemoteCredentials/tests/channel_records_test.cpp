#include <gtest/gtest.h>

#include <functional>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_records.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/test_bytes.h"

namespace credentials::channel_records_test {
namespace {

const IdentityPublicKey kKey{"EC", "P-256", std::string(testing::kRfc6979X), std::string(testing::kRfc6979Y)};

// Two offers whose "from" values sort differently as bytes ("e" before "\xc3") and as
// canonically composed text ("\u00e9a" before "\u00e9x").
ChannelOffer composedOffer() {
  return {"tavik.remote-desktop.offer.v1", IdentityRealm::global, "team/one", "\xc3\xa9" "a", "e\xcc\x81x",
          "0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f", kKey, 1767225660000};
}
ChannelOffer decomposedOffer() {
  return {"tavik.remote-desktop.offer.v1", IdentityRealm::global, "team/one", "e\xcc\x81x", "\xc3\xa9" "a",
          "9d3c5f0e-7d2a-4c1b-ae8f-1a2b3c4d5e6f", kKey, -5};
}

TEST(ChannelRecords, CanonicalEncodingOfTwoOffersIsFixedByteForByte) {
  const std::string offerA =
      R"({"domain":"tavik.remote-desktop.offer.v1","ephemeral":{"crv":"P-256","kty":"EC",)"
      R"("x":"YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y","y":"eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk"},)"
      R"("expiresAt":1767225660000,"from":"é)" "a" R"(","membership":"team/one",)"
      R"("nonce":"0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f","realm":"global","to":"e)" "\xcc\x81" R"(x"})";
  const std::string offerB =
      R"({"domain":"tavik.remote-desktop.offer.v1","ephemeral":{"crv":"P-256","kty":"EC",)"
      R"("x":"YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y","y":"eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk"},)"
      R"("expiresAt":-5,"from":"e)" "\xcc\x81" R"(x","membership":"team/one",)"
      R"("nonce":"9d3c5f0e-7d2a-4c1b-ae8f-1a2b3c4d5e6f","realm":"global","to":"é)" "a" R"("})";
  EXPECT_EQ(canonicalOffers(composedOffer(), decomposedOffer()), "[" + offerA + "," + offerB + "]");
  EXPECT_EQ(canonicalOffers(decomposedOffer(), composedOffer()), "[" + offerB + "," + offerA + "]");
}

TEST(ChannelRecords, SessionIdHashesTheOffersInCanonicalOrderOfTheirSenders) {
  // SHA-256 of the first canonical text above, computed apart from this code.
  constexpr std::string_view kExpected = "9NX5UZyygqsqpTUhTMUwBtAsk4yRl-Midf5UX8sEGoQ";
  EXPECT_EQ(sessionIdOf(composedOffer(), decomposedOffer()), kExpected);
  EXPECT_EQ(sessionIdOf(decomposedOffer(), composedOffer()), kExpected);
  // Canonically equal senders still give both ends one order.
  auto twin = composedOffer();
  twin.from = "e\xcc\x81" "a";
  EXPECT_EQ(sessionIdOf(composedOffer(), twin), sessionIdOf(twin, composedOffer()));

  // ASCII senders go by their bytes: "Zed" before "alpha". Hashed apart from this code too.
  auto alpha = composedOffer();
  auto zed = decomposedOffer();
  alpha.from = zed.to = "alpha";
  zed.from = alpha.to = "Zed";
  constexpr std::string_view kAsciiExpected = "NZYHcWOUtpsNClFGVrkPWh9CPUiJLluqOrFKCdIfv1A";
  EXPECT_EQ(sessionIdOf(alpha, zed), kAsciiExpected);
  EXPECT_EQ(sessionIdOf(zed, alpha), kAsciiExpected);
}

TEST(ChannelRecords, OfferPayloadEscapesTheSlashAndReadsBack) {
  const auto payload = composedOffer().payload();
  ASSERT_TRUE(payload);
  EXPECT_EQ(*payload,
            R"({"domain":"tavik.remote-desktop.offer.v1","realm":"global","membership":"team\/one","from":"é)"
            "a" R"(","to":"e)" "\xcc\x81" R"(x","nonce":"0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f",)"
            R"("ephemeral":{"kty":"EC","crv":"P-256","x":"YP7UuiVanTHJYet0xjVtaMBJuJI7Yfps5mliLmDyn7Y",)"
            R"("y":"eQP-EAi4vJmkGunpVii8ZPLxsgwtfp9Rd6PClNRGIpk"},"expiresAt":1767225660000})");
  EXPECT_EQ(ChannelOffer::fromPayload(asBytes(*payload)), composedOffer());
}

TEST(ChannelRecords, OfferPayloadNeedsEveryMemberWithItsType) {
  const auto good = base::parseJsonObject(composedOffer().payload().value()).value();
  const struct {
    const char* what;
    std::function<void(base::Json&)> change;
    bool decodes;
  } cases[] = {
      {"an extra member", [](base::Json& j) { j["note"] = {1, 2}; }, true},
      {"an extra ephemeral member", [](base::Json& j) { j["ephemeral"]["kid"] = "k"; }, true},
      {"expiresAt written as 2.0e12", [](base::Json& j) { j["expiresAt"] = 2.0e12; }, true},
      {"no nonce", [](base::Json& j) { j.erase("nonce"); }, false},
      {"nonce null", [](base::Json& j) { j["nonce"] = nullptr; }, false},
      {"expiresAt a string", [](base::Json& j) { j["expiresAt"] = "1767225660000"; }, false},
      {"expiresAt a fraction", [](base::Json& j) { j["expiresAt"] = 1767225660000.5; }, false},
      {"expiresAt beyond 64 bits", [](base::Json& j) { j["expiresAt"] = 9223372036854775808.0 * 2; }, false},
      {"expiresAt 2^63", [](base::Json& j) { j["expiresAt"] = std::uint64_t{9223372036854775808u}; }, false},
      {"realm in another case", [](base::Json& j) { j["realm"] = "Global"; }, false},
      {"ephemeral without y", [](base::Json& j) { j["ephemeral"].erase("y"); }, false},
      {"ephemeral a string", [](base::Json& j) { j["ephemeral"] = "key"; }, false},
      {"membership a number", [](base::Json& j) { j["membership"] = 1; }, false},
  };
  for (const auto& c : cases) {
    auto json = good;
    c.change(json);
    EXPECT_EQ(ChannelOffer::fromPayload(asBytes(json.dump())).has_value(), c.decodes) << c.what;
  }
  EXPECT_FALSE(ChannelOffer::fromPayload(asBytes("[" + good.dump() + "]")));
  EXPECT_FALSE(ChannelOffer::fromPayload(asBytes(good.dump() + "x")));
}

ChannelPacket packetWith(Bytes body) {
  return {"tavik.remote-desktop.packet.v1", "9NX5UZyygqsqpTUhTMUwBtAsk4yRl-Midf5UX8sEGoQ", "viewer/1", "host", 7,
          "authenticate", SecretBytes(ByteView(body))};
}

TEST(ChannelRecords, PacketPayloadCarriesTheBodyAsStandardBase64) {
  const auto payload = packetWith({0xfb, 0xff, 0xbf, 0x00}).payload();
  ASSERT_TRUE(payload);
  EXPECT_EQ(asText(payload->view()),
            R"({"domain":"tavik.remote-desktop.packet.v1","session":"9NX5UZyygqsqpTUhTMUwBtAsk4yRl-Midf5UX8sEGoQ",)"
            R"("from":"viewer\/1","to":"host","sequence":7,"purpose":"authenticate","body":"+\/+\/AA=="})");
  const auto read = ChannelPacket::fromPayload(payload->view());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->from, "viewer/1");
  EXPECT_EQ(read->sequence, 7u);
  EXPECT_EQ(read->body, SecretBytes(ByteView(Bytes{0xfb, 0xff, 0xbf, 0x00})));

  const auto empty = packetWith({}).payload();
  ASSERT_TRUE(empty);
  EXPECT_NE(asText(empty->view()).find(R"("body":"")"), std::string_view::npos);
  EXPECT_TRUE(ChannelPacket::fromPayload(empty->view())->body.empty());

  // A text that is not UTF-8 has no JSON form, wherever it stands.
  for (const auto change : {+[](ChannelPacket& p) { p.session = "\xc3"; }, +[](ChannelPacket& p) { p.to = "h\xffst"; },
                            +[](ChannelPacket& p) { p.purpose = "\xed\xa0\x80"; }}) {
    auto broken = packetWith({1});
    change(broken);
    EXPECT_FALSE(broken.payload());
  }
}

TEST(ChannelRecords, PacketPayloadNeedsEveryMemberWithItsType) {
  const auto good = base::parseJsonObject(asText(packetWith({1, 2, 3}).payload()->view())).value();
  const struct {
    const char* what;
    std::function<void(base::Json&)> change;
    bool decodes;
  } cases[] = {
      {"an extra member", [](base::Json& j) { j["extra"] = true; }, true},
      {"the largest sequence", [](base::Json& j) { j["sequence"] = std::uint64_t{18446744073709551615u}; }, true},
      {"sequence negative", [](base::Json& j) { j["sequence"] = -1; }, false},
      {"sequence 2^64", [](base::Json& j) { j["sequence"] = 18446744073709551616.0; }, false},
      {"sequence a string", [](base::Json& j) { j["sequence"] = "7"; }, false},
      {"body unpadded", [](base::Json& j) { j["body"] = "AQI"; }, false},
      {"body in the URL alphabet", [](base::Json& j) { j["body"] = "-_-_AA=="; }, false},
      {"body with a line break", [](base::Json& j) { j["body"] = "AQID\nAQID"; }, false},
      {"body a number", [](base::Json& j) { j["body"] = 5; }, false},
      {"no body", [](base::Json& j) { j.erase("body"); }, false},
      {"no purpose", [](base::Json& j) { j.erase("purpose"); }, false},
      {"session null", [](base::Json& j) { j["session"] = nullptr; }, false},
  };
  for (const auto& c : cases) {
    auto json = good;
    c.change(json);
    EXPECT_EQ(ChannelPacket::fromPayload(asBytes(json.dump())).has_value(), c.decodes) << c.what;
  }
}

TEST(ChannelRecords, KnowsExactlyTheSevenPurposes) {
  for (const char* purpose : {"ready", "authenticate", "authentication-result", "authentication-status", "request",
                              "response", "revoke"}) {
    EXPECT_TRUE(isChannelPurpose(purpose)) << purpose;
  }
  for (const char* purpose : {"", "Ready", "ready ", "close", "authentication"}) EXPECT_FALSE(isChannelPurpose(purpose));
}

}  // namespace
}  // namespace credentials::channel_records_test
