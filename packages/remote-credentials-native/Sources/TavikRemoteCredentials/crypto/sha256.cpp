#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

#include <cstdlib>

#include <openssl/evp.h>

namespace credentials::crypto {

Sha256Digest sha256(ByteView data) {
  Sha256Digest digest{};
  unsigned int length = 0;
  // A one-shot digest over memory only fails when the library itself is broken; going on with
  // a wrong digest would be worse than stopping.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size()) {
    std::abort();
  }
  return digest;
}

}  // namespace credentials::crypto
