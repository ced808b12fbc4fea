#pragma once
// The system's cryptographically secure random source.

#include <cstddef>
#include <optional>
#include <span>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"

namespace credentials::crypto {

// Fills `out` with random bytes; false when the generator fails (the buffer is then wiped).
[[nodiscard]] bool fillRandom(std::span<std::uint8_t> out);
std::optional<Bytes> randomBytes(std::size_t count);

}  // namespace credentials::crypto
