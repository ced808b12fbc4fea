#pragma once
// Import of an uncompressed P-256 public point, shared by the crypto module and the simulated
// keychain: both take points from peers, and both must refuse the same ones. And new key
// pairs on the same curve parameters.

#include <cstdint>
#include <optional>
#include <span>

#include "base/openssl_handles.h"
#include "base/secret_bytes.h"

namespace base::openssl {

// A public key for 65 bytes 0x04 || X || Y, or null unless both coordinates are in range and
// the point is on the curve and not infinity. P-256 has cofactor 1, so such a point has the
// group's order: the full check's extra scalar multiplication would prove nothing more.
PkeyPtr importP256Point(std::span<const std::uint8_t> x963);

// A fresh P-256 key pair, made from the curve's parameters held once rather than from the
// curve's name, which builds the group anew for every key.
PkeyPtr generateP256Key();
// The same from a context made once by p256KeyGenerationContext and kept. Null on failure.
PkeyCtxPtr p256KeyGenerationContext();
PkeyPtr generateP256Key(EVP_PKEY_CTX* generation);

// Plain ECDH: the 32-byte x coordinate of own * peer. The peer is not checked again here: every
// public key that reaches an agreement came from importP256Point, which is its one check (or is
// the public half of a key made in this process). OpenSSL's own check inside the agreement
// would repeat it with a full scalar multiplication, as costly as the agreement itself.
std::optional<SecretBytes> agreeP256(const EVP_PKEY* own, const EVP_PKEY* checkedPeer);

// The same with a context made once by p256AgreementContext for the own key and kept, which
// saves looking the exchange up and tying the key to it on every agreement. Null on failure.
PkeyCtxPtr p256AgreementContext(const EVP_PKEY* own);
std::optional<SecretBytes> agreeP256(EVP_PKEY_CTX* agreement, const EVP_PKEY* checkedPeer);

}  // namespace base::openssl
