#pragma once
// The compact JOSE serialisations (JWS and JWE, RFC 7515 and 7516) as the channel's strings use
// them: strict base64url in every segment, a bounded protected header, and ES256 made with a
// key that stays in the keychain.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "platform/keychain.h"

namespace credentials::jose {

// The longest encoded protected header read, per layer.
inline constexpr std::size_t kMaxProtectedHeaderBytes = 4096;

// The pieces between ".", empty ones kept; a text without "." is one piece.
std::vector<std::string_view> splitCompact(std::string_view token);

// The text of the protected header of a compact token (its first piece): at most
// kMaxProtectedHeaderBytes, canonical base64url. nullopt otherwise.
std::optional<std::string> protectedHeaderText(std::string_view token);
// That text as one JSON object; nullopt otherwise.
std::optional<base::Json> readProtectedHeader(std::string_view token);

// True when the object's member names are exactly `names`.
bool hasExactMembers(const base::Json& object, std::initializer_list<std::string_view> names);
// True when `object[name]` is the string `value`.
bool hasString(const base::Json& object, std::string_view name, std::string_view value);

// The encoded protected header: base64url of the compact JSON in the object's member order.
std::optional<std::string> encodeProtectedHeader(const base::OrderedJson& header);

// A compact JWS split into what the verifier needs. Each piece is canonical base64url; the
// signature is a raw ES256 signature (r || s).
struct CompactJws {
  std::string_view signingInput;  // the header piece, ".", the payload piece
  Bytes payload;
  Bytes signature;
};
std::optional<CompactJws> parseCompactJws(std::string_view token);

// A compact JWS of `payload` under `encodedHeader`, signed ES256 by `signer`; nullopt when the
// keychain refuses to sign.
std::optional<std::string> signCompactJws(std::string_view encodedHeader, ByteView payload, const IdentityKey& signer);
// True for a valid ES256 signature by `publicKey` (a checked platform public key).
bool verifyEs256(const platform::keychain::KeyRef& publicKey, std::string_view signingInput, ByteView signature);

}  // namespace credentials::jose
