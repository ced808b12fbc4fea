#pragma once
// The public half of a P-256 identity key as it travels between installations: a JSON Web Key
// (EC form), named by its JWK thumbprint. A decoded key is only trusted once securityKey() has
// accepted it.

#include <optional>
#include <string>

#include "base/json.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/keychain.h"

namespace credentials {

struct IdentityPublicKey {
  std::string kty;
  std::string crv;
  std::string x;  // 32 bytes big-endian, base64url without padding
  std::string y;

  // From a platform public key; invalidIdentity unless it exports as an uncompressed point.
  static Result<IdentityPublicKey> fromKey(const platform::keychain::KeyRef& key);

  // The checked platform public key: invalidIdentity for a wrong type or curve, a coordinate of
  // the wrong size or a point off the curve; invalidMessage for a coordinate that is not
  // canonical base64url.
  Result<platform::keychain::KeyRef> securityKey() const;

  // RFC 7638 thumbprint (43 base64url characters). The members are inserted as stored.
  std::string thumbprint() const;

  // JSON object with the four members in declaration order (a sorting writer gives crv, kty,
  // x, y). Reading requires the four as strings and ignores other members.
  base::OrderedJson toJson() const;
  static std::optional<IdentityPublicKey> fromJson(const base::Json& value, std::string& error);

  bool operator==(const IdentityPublicKey&) const = default;
};

}  // namespace credentials
