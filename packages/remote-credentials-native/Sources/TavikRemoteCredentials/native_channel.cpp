#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"

#include <limits>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/jose_compact.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/sealed_message.h"

namespace credentials {

namespace keychain = platform::keychain;
namespace {

std::int64_t millisecondsSince1970(platform::WallTime time) {
  // duration_cast truncates toward zero, as the offer's times are defined.
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

bool isFresh(const ChannelIdentity& identity, platform::WallTime now) {
  const auto age = now - identity.checkedAt;
  return age >= platform::Duration::zero() && age <= kIdentityFreshness;
}

bool isOfferHeader(const base::Json& header) {
  return jose::hasString(header, "alg", "ES256") && jose::hasString(header, "typ", kOfferType) &&
         !header.contains("crit");
}

// The offer's header is the same for every offer, so it is written once; a received one that is
// this very text passes without being parsed, and any other spelling is parsed and judged.
// Empty only if writing it failed.
const std::string& encodedOfferHeader() {
  static const std::string encoded = [] {
    base::OrderedJson header = base::OrderedJson::object();
    header["alg"] = "ES256";
    header["typ"] = kOfferType;
    return jose::encodeProtectedHeader(header).value_or(std::string());
  }();
  return encoded;
}

bool hasOfferHeader(std::string_view token) {
  const auto& known = encodedOfferHeader();
  if (!known.empty() && token.substr(0, token.find('.')) == known) return true;
  const auto header = jose::readProtectedHeader(token);
  return header && isOfferHeader(*header);
}

}  // namespace

double NativeChannel::systemUptime() { return platform::toSeconds(platform::monotonicNow().time_since_epoch()); }

Result<std::unique_ptr<NativeChannel>> NativeChannel::create(ChannelIdentity local, ChannelIdentity remote,
                                                             std::shared_ptr<const IdentityKey> key, WallClock now,
                                                             UptimeClock uptime) {
  const auto created = now();
  if (!key || local.id == remote.id || local.realm != remote.realm || local.membershipId != remote.membershipId ||
      key->publicKey() != local.publicKey || !isFresh(local, created) || !isFresh(remote, created)) {
    return CredentialError::invalidIdentity;
  }
  std::unique_ptr<NativeChannel> channel(
      new NativeChannel(std::move(local), std::move(remote), std::move(key), std::move(now), std::move(uptime)));
  auto ephemeral = IdentityKey::ephemeral();
  if (!ephemeral) return ephemeral.error();
  channel->ephemeral_ = std::move(*ephemeral);
  channel->uptimeDeadline_ = channel->uptime_() + platform::toSeconds(kChannelLifetime);
  channel->deadline_ = created + kChannelLifetime;
  channel->localOffer_ = ChannelOffer{std::string(kOfferDomain),
                                      channel->local_.realm,
                                      channel->local_.membershipId,
                                      channel->local_.id,
                                      channel->remote_.id,
                                      newIdentityID(),
                                      channel->ephemeral_->publicKey(),
                                      millisecondsSince1970(created + std::chrono::milliseconds(kOfferLifetimeMs))};
  return channel;
}

Result<void> NativeChannel::expiryGate() const {
  if (closed_ || now_() >= deadline_ || uptime_() >= uptimeDeadline_) return CredentialError::expired;
  return {};
}

Result<std::string> NativeChannel::offer() const {
  if (auto gate = expiryGate(); !gate) return gate.error();
  if (!keychain::isAlgorithmSupported(signingKey_->key(), keychain::KeyOperation::sign,
                                      keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256)) {
    return CredentialError::unavailable;
  }
  const auto& encodedHeader = encodedOfferHeader();
  const auto payload = localOffer_.payload();
  if (encodedHeader.empty() || !payload) return CredentialError::invalidMessage;
  auto token = jose::signCompactJws(encodedHeader, asBytes(*payload), *signingKey_);
  if (!token) return CredentialError::invalidMessage;
  return std::move(*token);
}

Result<ChannelOffer> NativeChannel::checkedOffer(std::string_view text, const keychain::KeyRef& signer) const {
  const auto jws = jose::parseCompactJws(text);
  if (!jws || !hasOfferHeader(text)) return CredentialError::invalidIdentity;
  if (!jose::verifyEs256(signer, jws->signingInput, jws->signature)) return CredentialError::invalidIdentity;
  auto offer = ChannelOffer::fromPayload(jws->payload);
  if (!offer) return CredentialError::invalidIdentity;

  const auto nowMs = millisecondsSince1970(now_());
  std::int64_t ahead = 0;
  const bool representable = !__builtin_sub_overflow(offer->expiresAt, nowMs, &ahead);
  if (offer->domain != localOffer_.domain || offer->realm != local_.realm || offer->membership != local_.membershipId ||
      offer->from != remote_.id || offer->to != local_.id || !validIdentityID(offer->nonce) || !representable ||
      ahead <= 0 || ahead > kOfferLatestExpiryMs || nowMs >= localOffer_.expiresAt) {
    return CredentialError::invalidIdentity;
  }
  return std::move(*offer);
}

Result<void> NativeChannel::accept(std::string_view text) {
  if (auto gate = expiryGate(); !gate) return gate.error();
  if (remoteOffer_ || text.size() > kOfferMaxBytes) return CredentialError::invalidMessage;
  auto signingKey = remote_.publicKey.securityKey();
  if (!signingKey) return CredentialError::invalidIdentity;
  auto offer = checkedOffer(text, *signingKey);
  if (!offer) return offer.error();
  auto ephemeralKey = offer->ephemeral.securityKey();
  if (!ephemeralKey) return CredentialError::invalidIdentity;
  auto session = sessionIdOf(localOffer_, *offer);
  if (!session) return CredentialError::invalidIdentity;
  session_ = std::move(*session);
  remoteOffer_ = std::move(*offer);
  remoteEphemeralKey_ = std::move(*ephemeralKey);
  remoteSigningKey_ = std::move(*signingKey);
  return {};
}

Result<std::string> NativeChannel::seal(ByteView body, std::string_view purpose) {
  if (auto gate = expiryGate(); !gate) return gate.error();
  if (!session_ || !remoteOffer_ || outgoing_ == std::numeric_limits<std::uint64_t>::max() ||
      !isChannelPurpose(purpose) || (purpose != "ready" && !peerConfirmed_)) {
    return CredentialError::invalidMessage;
  }
  const auto sequence = ++outgoing_;
  const ChannelPacket packet{std::string(kPacketDomain), *session_,           local_.id, remote_.id,
                             sequence,                   std::string(purpose), SecretBytes(body)};
  const auto plaintext = packet.payload();
  if (!plaintext) return CredentialError::invalidMessage;
  auto sealed = SealedMessage::seal(plaintext->view(), *signingKey_, remoteEphemeralKey_);
  if (!sealed) return CredentialError::invalidMessage;
  return std::move(*sealed);
}

Result<OpenedPacket> NativeChannel::open(std::string_view text) {
  if (auto gate = expiryGate(); !gate) return gate.error();
  if (!session_ || !ephemeral_) return CredentialError::invalidMessage;
  const auto plaintext = SealedMessage::open(text, remoteSigningKey_, *ephemeral_);
  if (!plaintext) return CredentialError::invalidMessage;
  auto packet = ChannelPacket::fromPayload(plaintext->view());
  if (!packet || packet->domain != kPacketDomain || packet->session != *session_ || packet->from != remote_.id ||
      packet->to != local_.id || !isChannelPurpose(packet->purpose) || packet->sequence < 1 ||
      (packet->purpose != "ready" && !peerConfirmed_) || !received_.accepts(packet->sequence)) {
    return CredentialError::invalidMessage;
  }
  received_.record(packet->sequence);
  if (packet->purpose == "ready") peerConfirmed_ = true;
  return OpenedPacket{std::move(packet->purpose), std::move(packet->body)};
}

Result<void> NativeChannel::requireConfirmed() const {
  if (auto gate = expiryGate(); !gate) return gate.error();
  if (!peerConfirmed_) return CredentialError::invalidIdentity;
  return {};
}

void NativeChannel::close() {
  closed_ = true;
  peerConfirmed_ = false;
  session_.reset();
  remoteOffer_.reset();
  ephemeral_.reset();
  remoteEphemeralKey_.reset();
  remoteSigningKey_.reset();
  received_.forget();
}

}  // namespace credentials
