#pragma once
// One message that only the addressed installation can read and that can only have come from
// the claimed one: a compact JWE (ECDH-ES with A256GCM) to the recipient's P-256 key, inside a
// compact JWS (ES256) by the sender's identity key. The host application relays it as opaque
// text, so every byte of it is checked before anything is believed.

#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/keychain.h"

namespace credentials {

inline constexpr std::size_t kSealedPlaintextMaxBytes = 20'971'520;  // 20 MiB
inline constexpr std::size_t kSealedTokenMaxBytes = 41'943'040;      // 40 MiB
// The "typ" of both layers.
inline constexpr std::string_view kSealedMessageType = "tavik-remote-desktop-v1";

class SealedMessage {
 public:
  SealedMessage() = delete;

  // Every failure is invalidMessage: the peer learns nothing from which check stopped it.
  static Result<std::string> seal(ByteView plaintext, const IdentityKey& sender, const IdentityPublicKey& recipient);
  static Result<SecretBytes> open(std::string_view token, const IdentityPublicKey& sender,
                                  const IdentityKey& recipient);

  // The same with the peer's key already turned into a platform key by securityKey(), for a
  // caller that seals to or opens from one key many times.
  static Result<std::string> seal(ByteView plaintext, const IdentityKey& sender,
                                  const platform::keychain::KeyRef& recipient);
  static Result<SecretBytes> open(std::string_view token, const platform::keychain::KeyRef& sender,
                                  const IdentityKey& recipient);
};

}  // namespace credentials
