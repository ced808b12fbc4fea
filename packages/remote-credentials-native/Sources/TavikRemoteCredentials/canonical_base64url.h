#pragma once
// Strict base64url for everything a peer sends: each byte string has exactly one accepted text,
// so a signature or key cannot be re-spelled without being refused.

#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

// Bytes of a non-empty, unpadded, URL-alphabet text that re-encodes to itself; invalidMessage
// otherwise.
Result<Bytes> decodeCanonicalBase64Url(std::string_view text);

}  // namespace credentials
