#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_records.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/base64.h"
#include "base/json_secret.h"
#include "base/text.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_packet_read.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

namespace credentials {
namespace {

// The members of an offer as a JSON object of either kind; member order is the object's own.
template <class J>
J offerJson(const ChannelOffer& offer) {
  J out = J::object();
  out["domain"] = offer.domain;
  out["realm"] = std::string(rawValue(offer.realm));
  out["membership"] = offer.membership;
  out["from"] = offer.from;
  out["to"] = offer.to;
  out["nonce"] = offer.nonce;
  J ephemeral = J::object();
  ephemeral["kty"] = offer.ephemeral.kty;
  ephemeral["crv"] = offer.ephemeral.crv;
  ephemeral["x"] = offer.ephemeral.x;
  ephemeral["y"] = offer.ephemeral.y;
  out["ephemeral"] = std::move(ephemeral);
  out["expiresAt"] = offer.expiresAt;
  return out;
}

// "from" in the order both ends agree on: canonically equivalent texts compare equal, and
// only then do the bytes decide, so that two such ids still sort the same on both ends.
bool fromPrecedes(const ChannelOffer& a, const ChannelOffer& b) {
  const auto left = base::canonicalComposition(a.from);
  const auto right = base::canonicalComposition(b.from);
  if (left && right && *left != *right) return *left < *right;
  return a.from < b.from;
}

}  // namespace

bool isChannelPurpose(std::string_view purpose) {
  return std::find(kChannelPurposes.begin(), kChannelPurposes.end(), purpose) != kChannelPurposes.end();
}

std::optional<std::string> ChannelOffer::payload() const {
  return base::writeJson(offerJson<base::OrderedJson>(*this), {.sortKeys = false, .escapeSlash = true});
}

std::optional<ChannelOffer> ChannelOffer::fromPayload(ByteView bytes) {
  const auto json = base::parseJsonObject(asText(bytes));
  if (!json) return std::nullopt;
  base::FieldReader reader(*json);
  ChannelOffer offer{reader.required<std::string>("domain"),     reader.required<IdentityRealm>("realm"),
                     reader.required<std::string>("membership"), reader.required<std::string>("from"),
                     reader.required<std::string>("to"),         reader.required<std::string>("nonce"),
                     reader.required<IdentityPublicKey>("ephemeral"), reader.required<std::int64_t>("expiresAt")};
  if (!reader.ok()) return std::nullopt;
  return offer;
}

std::optional<std::string> canonicalOffers(const ChannelOffer& first, const ChannelOffer& second) {
  const base::Json pair = base::Json::array({offerJson<base::Json>(first), offerJson<base::Json>(second)});
  return base::writeJson(pair, {.sortKeys = true, .escapeSlash = false});
}

std::optional<std::string> sessionIdOf(const ChannelOffer& a, const ChannelOffer& b) {
  const bool aFirst = !fromPrecedes(b, a);
  const auto text = aFirst ? canonicalOffers(a, b) : canonicalOffers(b, a);
  if (!text) return std::nullopt;
  return base::base64UrlEncode(crypto::sha256(asBytes(*text)));
}

std::optional<SecretBytes> ChannelPacket::payload() const {
  // Written member by member into one buffer sized once: the members never change, so no JSON
  // value is built for them, and the body's text goes in beside them without a copy in between.
  constexpr base::JsonWriteOptions kForm{.sortKeys = false, .escapeSlash = true};
  const SecretBytes encodedBody = base::base64EncodeSecret(body.view());
  std::array<char, 20> digits{};
  const auto sequenceEnd = std::to_chars(digits.data(), digits.data() + digits.size(), sequence).ptr;
  SecretBytes out;
  // Room for the texts with their slashes escaped, and the names and punctuation around them.
  out.reserve((domain.size() + session.size() + from.size() + to.size() + purpose.size() + encodedBody.size()) * 5 / 4 +
              128);
  const auto text = [&](std::string_view before, std::string_view value) {
    out.append(before);
    return base::appendJsonString(out, value, kForm);
  };
  const bool written = text(R"({"domain":)", domain) && text(R"(,"session":)", session) && text(R"(,"from":)", from) &&
                       text(R"(,"to":)", to);
  if (!written) return std::nullopt;
  out.append(R"(,"sequence":)");
  out.append(std::string_view(digits.data(), static_cast<std::size_t>(sequenceEnd - digits.data())));
  if (!text(R"(,"purpose":)", purpose) || !text(R"(,"body":)", encodedBody.text())) return std::nullopt;
  out.append("}");
  return out;
}

std::optional<ChannelPacket> ChannelPacket::fromPayload(ByteView bytes) {
  const auto text = asText(bytes);
  if (auto packet = readWrittenPacketForm(text)) return packet;
  return readPacketJson(text);
}

}  // namespace credentials
