#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_records.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/base64.h"
#include "base/json_secret.h"
#include "base/json_stream.h"
#include "base/text.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_offer_read.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_packet_read.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

namespace credentials {
namespace {

// An offer's members in the payload's order. Written as they stand, with no JSON value built
// first: an offer is written for every channel and twice more for its session id.
void writeInPayloadOrder(base::JsonStreamWriter& out, const ChannelOffer& offer) {
  out.beginObject()
      .key<"domain">().string(offer.domain)
      .key<"realm">().string(rawValue(offer.realm))
      .key<"membership">().string(offer.membership)
      .key<"from">().string(offer.from)
      .key<"to">().string(offer.to)
      .key<"nonce">().string(offer.nonce)
      .key<"ephemeral">().beginObject()
      .key<"kty">().string(offer.ephemeral.kty)
      .key<"crv">().string(offer.ephemeral.crv)
      .key<"x">().string(offer.ephemeral.x)
      .key<"y">().string(offer.ephemeral.y)
      .endObject()
      .key<"expiresAt">().integer(offer.expiresAt)
      .endObject();
}

// The same members sorted by name, as the canonical encoding has them.
void writeInSortedOrder(base::JsonStreamWriter& out, const ChannelOffer& offer) {
  out.beginObject()
      .key<"domain">().string(offer.domain)
      .key<"ephemeral">().beginObject()
      .key<"crv">().string(offer.ephemeral.crv)
      .key<"kty">().string(offer.ephemeral.kty)
      .key<"x">().string(offer.ephemeral.x)
      .key<"y">().string(offer.ephemeral.y)
      .endObject()
      .key<"expiresAt">().integer(offer.expiresAt)
      .key<"from">().string(offer.from)
      .key<"membership">().string(offer.membership)
      .key<"nonce">().string(offer.nonce)
      .key<"realm">().string(rawValue(offer.realm))
      .key<"to">().string(offer.to)
      .endObject();
}

// "from" in the order both ends agree on: canonically equivalent texts compare equal, and
// only then do the bytes decide, so that two such ids still sort the same on both ends.
bool fromPrecedes(const ChannelOffer& a, const ChannelOffer& b) {
  // ASCII text is its own composition, so two ASCII ids are ordered by their bytes alone, as
  // ids of installations mostly are.
  const auto ascii = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(a.from) && ascii(b.from)) return a.from < b.from;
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
  base::JsonStreamWriter out({.sortKeys = false, .escapeSlash = true});
  writeInPayloadOrder(out, *this);
  return std::move(out).take();
}

std::optional<ChannelOffer> ChannelOffer::fromPayload(ByteView bytes) {
  const auto text = asText(bytes);
  if (auto offer = readWrittenOfferForm(text)) return offer;
  return readOfferJson(text);
}

std::optional<std::string> canonicalOffers(const ChannelOffer& first, const ChannelOffer& second) {
  base::JsonStreamWriter out({.sortKeys = true, .escapeSlash = false});
  out.beginArray();
  writeInSortedOrder(out, first);
  writeInSortedOrder(out, second);
  out.endArray();
  return std::move(out).take();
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
