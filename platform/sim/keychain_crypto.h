#pragma once
// The cryptography inside the simulated keychain: P-256 keys whose private half stays in this
// process's keychain objects, and the encryption of the keychain file at rest.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include <openssl/evp.h>

#include "base/openssl_handles.h"
#include "base/secret_bytes.h"

namespace platform::sim::keychain_crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using SecretBytes = base::SecretBytes;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::shared_ptr<EVP_PKEY>;

Pkey generateP256();
// The same from a kept context (base::openssl::p256KeyGenerationContext), used by one thread
// at a time.
Pkey generateP256(EVP_PKEY_CTX* generation);
// Private key from its 32-byte scalar (as kept in the encrypted keychain file).
Pkey privateFromScalar(ByteView scalar);
// The 32-byte scalar of a private key, for the encrypted keychain file only.
std::optional<SecretBytes> scalarOf(const EVP_PKEY* key);
// Public key from an uncompressed point; nullopt unless it is a valid point on P-256.
Pkey publicFromX963(ByteView point);
// Uncompressed 65-byte point of a public or private key.
std::optional<Bytes> x963Of(const EVP_PKEY* key);

// `peer` is a key from publicFromX963, which checked its point, or a key made here.
std::optional<SecretBytes> ecdh(const EVP_PKEY* key, const EVP_PKEY* peer);

// The contexts one key signs, checks signatures or agrees with, each made when first used and
// then kept: setting one up looks the algorithm up in the library's store, under its locks, and
// ties the key to it, which costs a tenth of a signature. Every signature still draws its own
// nonce. `key` is the same key on every call; any thread may call, one at a time gets in.
class KeyContexts {
 public:
  std::optional<Bytes> signDer(const EVP_PKEY* key, ByteView message);
  bool verifyDer(const EVP_PKEY* key, ByteView message, ByteView der);
  // As ecdh above.
  std::optional<SecretBytes> ecdh(const EVP_PKEY* key, const EVP_PKEY* peer);

 private:
  std::mutex mutex_;
  base::openssl::PkeyCtxPtr signing_;
  base::openssl::PkeyCtxPtr checking_;
  base::openssl::PkeyCtxPtr agreeing_;
};

std::optional<Bytes> randomBytes(std::size_t count);
std::optional<SecretBytes> randomSecret(std::size_t count);
// AES-256-GCM: iv || ciphertext || tag.
std::optional<Bytes> sealAtRest(ByteView key, ByteView plaintext, ByteView aad);
std::optional<SecretBytes> openAtRest(ByteView key, ByteView sealed, ByteView aad);

}  // namespace platform::sim::keychain_crypto
