#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"

namespace credentials {
namespace {

namespace keychain = platform::keychain;

keychain::KeyQuery identityQuery(const Bytes& tag) {
  return {tag, keychain::KeyType::ecSecPrimeRandom, keychain::KeyClass::privateKey};
}

// Step after a successful lookup: anything but a key reference is a keychain failure.
Result<std::shared_ptr<const IdentityKey>> adoptFound(const keychain::KeyResult& found) {
  if (!found.key || keychain::keyClassOf(found.key) != keychain::KeyClass::privateKey) {
    return CredentialError::unavailable;
  }
  return IdentityKey::fromKey(found.key);
}

Result<std::shared_ptr<const IdentityKey>> createIdentity(const Bytes& tag) {
  const auto self = keychain::trustedApplicationForCurrentProgram();
  if (self.status != keychain::Status::success || !self.application) return CredentialError::unavailable;
  auto access = keychain::createAccess(kIdentityAccessDescription, {*self.application});
  if (access.status != keychain::Status::success || !access.access) return CredentialError::unavailable;

  keychain::KeyGeneration generation;
  generation.type = keychain::KeyType::ecSecPrimeRandom;
  generation.sizeInBits = 256;
  generation.extractable = false;
  generation.sensitive = true;
  generation.permanent = true;
  generation.applicationTag = tag;
  generation.privateExtractable = false;
  generation.access = std::move(access.access);
  const auto made = keychain::createRandomKey(generation);
  if (made.key) return IdentityKey::fromKey(made.key);
  if (made.status != keychain::Status::duplicateItem) return CredentialError::unavailable;

  // Another process stored the key between our lookup and our creation: use theirs.
  const auto again = keychain::copyMatchingKey(identityQuery(tag));
  if (again.status != keychain::Status::success) return CredentialError::unavailable;
  return adoptFound(again);
}

}  // namespace

std::string identityKeyTag(const base::Uuid& installation, IdentityRealm realm) {
  return std::string(kIdentityKeyTagPrefix) + std::string(rawValue(realm)) + "." + lowercaseUuidText(installation);
}

Result<std::shared_ptr<const IdentityKey>> loadOrCreateInstallationIdentity(const base::Uuid& installation,
                                                                            IdentityRealm realm) {
  const Bytes tag = toBytes(identityKeyTag(installation, realm));
  const auto found = keychain::copyMatchingKey(identityQuery(tag));
  if (found.status == keychain::Status::success) return adoptFound(found);
  if (found.status == keychain::Status::itemNotFound) return createIdentity(tag);
  return CredentialError::unavailable;
}

}  // namespace credentials
