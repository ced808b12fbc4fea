#pragma once
// One end of the end-to-end channel between two installations. Both ends authenticate each
// other by their long-term identity keys, agree a session from two signed offers, and then
// exchange numbered packets, each a SealedMessage to the peer's per-channel key, checked for
// session, sender, recipient, purpose and replay. A channel lives 30 minutes on both the wall
// clock and the uptime clock, whichever runs out first.
//
// Not safe for concurrent use: its owner calls it from one thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_records.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/replay_window.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/clock.h"
#include "platform/keychain.h"

namespace credentials {

inline constexpr platform::Duration kChannelLifetime = std::chrono::seconds(1800);
inline constexpr std::int64_t kOfferLifetimeMs = 60'000;
inline constexpr std::int64_t kOfferLatestExpiryMs = 120'000;
inline constexpr platform::Duration kIdentityFreshness = std::chrono::seconds(30);
inline constexpr std::size_t kOfferMaxBytes = 4096;
inline constexpr std::string_view kOfferType = "tavik-remote-desktop-offer-v1";

struct OpenedPacket {
  std::string purpose;
  SecretBytes body;
};

class NativeChannel {
 public:
  using WallClock = std::function<platform::WallTime()>;
  // Seconds that changes of the wall clock do not move.
  using UptimeClock = std::function<double()>;
  static double systemUptime();

  // invalidIdentity unless the ids differ, realm and membership agree, the key is local's and
  // both identities were checked within the last 30 seconds; the ephemeral key's failure is
  // passed on.
  static Result<std::unique_ptr<NativeChannel>> create(ChannelIdentity local, ChannelIdentity remote,
                                                       std::shared_ptr<const IdentityKey> key,
                                                       WallClock now = platform::wallNow,
                                                       UptimeClock uptime = systemUptime);

  // This end's offer, signed afresh on every call.
  Result<std::string> offer() const;
  // The peer's offer, accepted once; it fixes the session.
  Result<void> accept(std::string_view offer);
  // Uses up the next sequence number even when sealing then fails.
  Result<std::string> seal(ByteView body, std::string_view purpose);
  // A failed open changes nothing.
  Result<OpenedPacket> open(std::string_view packet);
  Result<void> requireConfirmed() const;
  // Not closed, and before both deadlines.
  bool alive() const { return expiryGate().ok(); }
  bool closed() const { return closed_; }
  // The peer's "ready" has been opened.
  bool peerConfirmed() const { return peerConfirmed_; }
  // Final; forgets the session, the peer's offer, the ephemeral key and the replay record.
  void close();

  NativeChannel(const NativeChannel&) = delete;
  NativeChannel& operator=(const NativeChannel&) = delete;

 private:
  NativeChannel(ChannelIdentity local, ChannelIdentity remote, std::shared_ptr<const IdentityKey> key,
                WallClock now, UptimeClock uptime)
      : local_(std::move(local)),
        remote_(std::move(remote)),
        signingKey_(std::move(key)),
        now_(std::move(now)),
        uptime_(std::move(uptime)) {}

  Result<void> expiryGate() const;
  // The peer's offer, signed by `signer` (its identity key) and addressed to this end.
  Result<ChannelOffer> checkedOffer(std::string_view offer, const platform::keychain::KeyRef& signer) const;

  ChannelIdentity local_;
  ChannelIdentity remote_;
  std::shared_ptr<const IdentityKey> signingKey_;
  std::shared_ptr<const IdentityKey> ephemeral_;
  ChannelOffer localOffer_;
  std::optional<ChannelOffer> remoteOffer_;
  std::optional<std::string> session_;
  std::uint64_t outgoing_ = 0;
  ReplayWindow received_;
  bool closed_ = false;
  bool peerConfirmed_ = false;
  WallClock now_;
  platform::WallTime deadline_;
  UptimeClock uptime_;
  double uptimeDeadline_ = 0;
  // The peer's two public keys as checked platform keys, made once when its offer is accepted.
  platform::keychain::KeyRef remoteSigningKey_;
  platform::keychain::KeyRef remoteEphemeralKey_;
};

}  // namespace credentials
