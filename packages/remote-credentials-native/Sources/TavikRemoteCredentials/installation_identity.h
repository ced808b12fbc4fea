#pragma once
// The long-term identity key of one installation in one realm: a P-256 private key kept in the
// login keychain under a tag made of the realm and the installation identifier, created on
// first use and found again afterwards.

#include <memory>
#include <string>

#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

inline constexpr const char* kIdentityKeyTagPrefix = "tavik.remote.identity.v2.login-keychain.";
inline constexpr const char* kIdentityAccessDescription = "Tavik remote desktop identity";

// "tavik.remote.identity.v2.login-keychain.<realm>.<installation in lower case>".
std::string identityKeyTag(const base::Uuid& installation, IdentityRealm realm);

// unavailable for every keychain or access-list failure; a stored key that IdentityKey refuses
// passes that refusal on (it is never replaced).
Result<std::shared_ptr<const IdentityKey>> loadOrCreateInstallationIdentity(const base::Uuid& installation,
                                                                            IdentityRealm realm);

}  // namespace credentials
