#pragma once
// SHA-256 digests.

#include <array>
#include <cstdint>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"

namespace credentials::crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(ByteView data);

}  // namespace credentials::crypto
