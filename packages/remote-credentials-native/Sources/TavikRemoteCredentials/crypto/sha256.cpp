#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

#include <cstdlib>

#include "base/openssl_handles.h"

namespace credentials::crypto {

namespace {

// Fetched once, rather than looked up by name (under the library's locks) for every digest.
const EVP_MD* sha256Algorithm() {
  static const base::openssl::MdPtr md(EVP_MD_fetch(nullptr, "SHA256", nullptr));
  return md.get();
}

}  // namespace

Sha256Digest sha256(ByteView data) {
  Sha256Digest digest{};
  unsigned int length = 0;
  const EVP_MD* md = sha256Algorithm();
  // A one-shot digest over memory only fails when the library itself is broken; going on with
  // a wrong digest would be worse than stopping.
  if (md == nullptr || EVP_Digest(data.data(), data.size(), digest.data(), &length, md, nullptr) != 1 ||
      length != digest.size()) {
    std::abort();
  }
  return digest;
}

}  // namespace credentials::crypto
