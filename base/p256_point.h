#pragma once
// Import of an uncompressed P-256 public point, shared by the crypto module and the simulated
// keychain: both take points from peers, and both must refuse the same ones.

#include <cstdint>
#include <span>

#include "base/openssl_handles.h"

namespace base::openssl {

// A public key for 65 bytes 0x04 || X || Y, or null unless both coordinates are in range and
// the point is on the curve and not infinity. P-256 has cofactor 1, so such a point has the
// group's order: the full check's extra scalar multiplication would prove nothing more.
PkeyPtr importP256Point(std::span<const std::uint8_t> x963);

}  // namespace base::openssl
