#pragma once
// The two records inside the channel's strings: the offer each end signs, and the packet inside
// every sealed message. Their JSON crosses between installations of possibly different builds,
// so the forms are fixed here: the payload encoding that travels, and the canonical encoding of
// two offers that both ends hash into the same session id.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"

namespace credentials {

inline constexpr std::string_view kOfferDomain = "tavik.remote-desktop.offer.v1";
inline constexpr std::string_view kPacketDomain = "tavik.remote-desktop.packet.v1";

// The purposes a packet may carry; any other is neither sealed nor opened.
inline constexpr std::array<std::string_view, 7> kChannelPurposes = {
    "ready", "authenticate", "authentication-result", "authentication-status", "request", "response", "revoke"};
bool isChannelPurpose(std::string_view purpose);

struct ChannelOffer {
  std::string domain;
  IdentityRealm realm = IdentityRealm::global;
  std::string membership;
  std::string from;
  std::string to;
  std::string nonce;
  IdentityPublicKey ephemeral;
  std::int64_t expiresAt = 0;  // milliseconds since 1970

  // Payload encoding: compact, members in field order, "/" written as "\/".
  std::optional<std::string> payload() const;
  // Every member present with its JSON type, the realm one of its raw values; other members
  // ignored. The values themselves are the channel's to judge. The payload encoding's own form
  // is read without the shared reader (channel_offer_read.h).
  static std::optional<ChannelOffer> fromPayload(ByteView bytes);

  bool operator==(const ChannelOffer&) const = default;
};

// The canonical encoding of two offers in the given order: a compact array, members sorted by
// name, "/" plain, only quotes, reverse solidus and control characters escaped.
std::optional<std::string> canonicalOffers(const ChannelOffer& first, const ChannelOffer& second);
// base64url of SHA-256 over the canonical encoding of the two offers ordered by "from".
std::optional<std::string> sessionIdOf(const ChannelOffer& a, const ChannelOffer& b);

struct ChannelPacket {
  std::string domain;
  std::string session;
  std::string from;
  std::string to;
  std::uint64_t sequence = 0;
  std::string purpose;
  SecretBytes body;  // may carry a password

  // Payload encoding with the body as padded standard base64. The text holds the body, so it
  // is secret as well.
  std::optional<SecretBytes> payload() const;
  // As for the offer; the body must be valid padded standard base64 ("" for no bytes). The
  // payload encoding's own form is read without the shared reader (channel_packet_read.h).
  static std::optional<ChannelPacket> fromPayload(ByteView bytes);

  bool operator==(const ChannelPacket&) const = default;
};

}  // namespace credentials
