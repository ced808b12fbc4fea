#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/random.h"

#include <climits>

#include <openssl/rand.h>

namespace credentials::crypto {

bool fillRandom(std::span<std::uint8_t> out) {
  if (out.empty()) return true;
  if (out.size() > static_cast<std::size_t>(INT_MAX) ||
      RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) {
    wipe(out.data(), out.size());
    return false;
  }
  return true;
}

std::optional<Bytes> randomBytes(std::size_t count) {
  Bytes out(count);
  if (!fillRandom(out)) return std::nullopt;
  return out;
}

}  // namespace credentials::crypto
