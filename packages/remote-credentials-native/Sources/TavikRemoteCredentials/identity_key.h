#pragma once
// A P-256 private key the installation signs and agrees keys with, and the JWK of its public
// half. One object is shared by everything that signs with it; it never changes.

#include <memory>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/keychain.h"

namespace credentials {

class IdentityKey {
 public:
  // Wraps an existing private key: invalidIdentity when it has no public half or cannot sign
  // ECDSA over SHA-256; a public half that does not survive the JWK round trip fails as
  // IdentityPublicKey does.
  static Result<std::shared_ptr<const IdentityKey>> fromKey(platform::keychain::KeyRef key);
  // A fresh key that is never stored; unavailable when none can be made.
  static Result<std::shared_ptr<const IdentityKey>> ephemeral();

  const platform::keychain::KeyRef& key() const { return key_; }
  const IdentityPublicKey& publicKey() const { return publicKey_; }

 private:
  static Result<std::shared_ptr<const IdentityKey>> wrap(platform::keychain::KeyRef key, bool selfCheck);
  IdentityKey(platform::keychain::KeyRef key, IdentityPublicKey publicKey)
      : key_(std::move(key)), publicKey_(std::move(publicKey)) {}
  platform::keychain::KeyRef key_;
  IdentityPublicKey publicKey_;
};

}  // namespace credentials
