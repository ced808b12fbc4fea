#pragma once
// The identity descriptor: the small unsigned statement "this device, in this membership and
// realm, has this identity key" that two installations exchange through the host application.
// A receiver trusts it only when it names exactly what the receiver expected.

#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

inline constexpr std::size_t kDescriptorMaxBytes = 4096;
inline constexpr std::size_t kDescriptorFieldMaxBytes = 512;

struct LocalCredentialIdentity {
  int version = 1;
  std::string device;
  std::string membership;
  IdentityRealm realm = IdentityRealm::global;
  IdentityPublicKey publicKey;

  // Compact JSON with sorted keys and "/" escaped as "\/"; unavailable when a text is not
  // valid UTF-8 and so cannot be written.
  Result<std::string> encoded() const;

  // A peer's descriptor, accepted only when it matches the expected device, membership and
  // realm. Every refusal is invalidIdentity, except the public key's own (invalidIdentity or
  // invalidMessage), which is passed on.
  static Result<LocalCredentialIdentity> decode(std::string_view text, std::string_view device,
                                                std::string_view membership, IdentityRealm realm);

  static std::optional<LocalCredentialIdentity> fromJson(const base::Json& value, std::string& error);
  bool operator==(const LocalCredentialIdentity&) const = default;
};

}  // namespace credentials
