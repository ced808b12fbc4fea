#pragma once
// Import of an uncompressed P-256 public point, shared by the crypto module and the simulated
// keychain: both take points from peers, and both must refuse the same ones. And new key
// pairs on the same curve parameters.

#include <cstdint>
#include <span>

#include "base/openssl_handles.h"

namespace base::openssl {

// A public key for 65 bytes 0x04 || X || Y, or null unless both coordinates are in range and
// the point is on the curve and not infinity. P-256 has cofactor 1, so such a point has the
// group's order: the full check's extra scalar multiplication would prove nothing more.
PkeyPtr importP256Point(std::span<const std::uint8_t> x963);

// A fresh P-256 key pair, made from the curve's parameters held once rather than from the
// curve's name, which builds the group anew for every key.
PkeyPtr generateP256Key();

}  // namespace base::openssl
