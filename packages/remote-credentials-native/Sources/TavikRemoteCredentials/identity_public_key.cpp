#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"

#include <algorithm>

#include "base/base64.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

namespace credentials {

namespace keychain = platform::keychain;

Result<IdentityPublicKey> IdentityPublicKey::fromKey(const keychain::KeyRef& key) {
  const auto representation = keychain::copyExternalRepresentation(key);
  if (!representation || representation->size() != crypto::kP256X963Size || (*representation)[0] != 0x04) {
    return CredentialError::invalidIdentity;
  }
  const ByteView point(*representation);
  return IdentityPublicKey{"EC", "P-256", base::base64UrlEncode(point.subspan(1, crypto::kP256CoordinateSize)),
                           base::base64UrlEncode(point.subspan(1 + crypto::kP256CoordinateSize))};
}

Result<keychain::KeyRef> IdentityPublicKey::securityKey() const {
  if (kty != "EC" || crv != "P-256") return CredentialError::invalidIdentity;
  auto xBytes = decodeCanonicalBase64Url(x);
  if (!xBytes) return xBytes.error();
  auto yBytes = decodeCanonicalBase64Url(y);
  if (!yBytes) return yBytes.error();
  if (xBytes->size() != crypto::kP256CoordinateSize || yBytes->size() != crypto::kP256CoordinateSize) {
    return CredentialError::invalidIdentity;
  }
  Bytes point;
  point.reserve(crypto::kP256X963Size);
  point.push_back(0x04);
  point.insert(point.end(), xBytes->begin(), xBytes->end());
  point.insert(point.end(), yBytes->begin(), yBytes->end());
  // The keychain takes only a point on the curve, so it is the one check of the point.
  auto key = keychain::createKeyWithData(point, keychain::KeyType::ecSecPrimeRandom, keychain::KeyClass::publicKey, 256);
  if (!key) return CredentialError::invalidIdentity;
  return key;
}

std::string IdentityPublicKey::thumbprint() const {
  // Built by hand on purpose: the RFC fixes this exact text, and x and y go in as stored.
  const std::string text = R"({"crv":"P-256","kty":"EC","x":")" + x + R"(","y":")" + y + R"("})";
  return base::base64UrlEncode(crypto::sha256(asBytes(text)));
}

base::OrderedJson IdentityPublicKey::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["kty"] = kty;
  out["crv"] = crv;
  out["x"] = x;
  out["y"] = y;
  return out;
}

std::optional<IdentityPublicKey> IdentityPublicKey::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  IdentityPublicKey key{reader.required<std::string>("kty"), reader.required<std::string>("crv"),
                        reader.required<std::string>("x"), reader.required<std::string>("y")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return key;
}

}  // namespace credentials
