#include "testkit/accounts.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include "base/hex.h"

namespace testkit {

base::Json passwordRecord(std::string_view password) {
  constexpr int kIterations = 1000;
  std::array<std::uint8_t, 16> salt{};
  std::array<std::uint8_t, 32> digest{};
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
      PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        kIterations, EVP_sha256(), static_cast<int>(digest.size()), digest.data()) != 1) {
    throw std::runtime_error("cannot derive a password digest");
  }
  return {{"salt", base::hexEncode(salt)}, {"pbkdf2", base::hexEncode(digest)}, {"iterations", kIterations}};
}

}  // namespace testkit
