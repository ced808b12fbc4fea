#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"

namespace credentials {

namespace keychain = platform::keychain;

Result<std::shared_ptr<const IdentityKey>> IdentityKey::fromKey(keychain::KeyRef key) {
  return wrap(std::move(key), true);
}

Result<std::shared_ptr<const IdentityKey>> IdentityKey::wrap(keychain::KeyRef key, bool selfCheck) {
  if (!key) return CredentialError::invalidIdentity;
  const auto publicHalf = keychain::copyPublicKey(key);
  if (!publicHalf) return CredentialError::invalidIdentity;
  if (!keychain::isAlgorithmSupported(key, keychain::KeyOperation::sign,
                                      keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256)) {
    return CredentialError::invalidIdentity;
  }
  auto publicKey = IdentityPublicKey::fromKey(publicHalf);
  if (!publicKey) return publicKey.error();
  // Self-check: what peers will read back must give a usable key.
  if (selfCheck) {
    if (auto check = publicKey->securityKey(); !check) return check.error();
  }
  return std::shared_ptr<const IdentityKey>(new IdentityKey(std::move(key), std::move(*publicKey)));
}

Result<std::shared_ptr<const IdentityKey>> IdentityKey::ephemeral() {
  keychain::KeyGeneration generation;
  generation.type = keychain::KeyType::ecSecPrimeRandom;
  generation.sizeInBits = 256;
  const auto made = keychain::createRandomKey(generation);
  if (!made.key) return CredentialError::unavailable;
  // The keychain has just computed this key's point from its scalar: unlike a stored key, it
  // needs no reading back to know that peers can use it.
  return wrap(made.key, false);
}

}  // namespace credentials
