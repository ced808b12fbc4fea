#pragma once
// Key derivation: HKDF with SHA-256 (RFC 5869) and the single-step Concat KDF with SHA-256 as
// JOSE's ECDH-ES uses it (RFC 7518 section 4.6.2).

#include <optional>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"

namespace credentials::crypto {

// `length` output bytes (1 to 255 * 32). An empty salt means HashLen zero bytes, as the RFC says.
std::optional<SecretBytes> hkdfSha256(ByteView inputKey, ByteView salt, ByteView info, std::size_t length);

// Concat KDF: rounds of SHA-256(counter || Z || OtherInfo) where OtherInfo is the
// length-prefixed AlgorithmID, PartyUInfo and PartyVInfo followed by the key length in bits.
// `keyBits` must be a positive multiple of 8.
std::optional<SecretBytes> concatKdfSha256(ByteView sharedSecret, std::string_view algorithmId,
                                           ByteView partyUInfo, ByteView partyVInfo, std::size_t keyBits);

}  // namespace credentials::crypto
