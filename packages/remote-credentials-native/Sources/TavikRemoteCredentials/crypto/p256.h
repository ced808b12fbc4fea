#pragma once
// P-256 keys held in memory: generation, ECDSA with SHA-256, ECDH, and the checked conversions
// between the forms that travel (X9.63 points, raw 64-byte signatures, DER signatures).

#include <array>
#include <optional>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "base/openssl_handles.h"

namespace credentials::crypto {

using namespace base::openssl;

inline constexpr std::size_t kP256CoordinateSize = 32;
inline constexpr std::size_t kP256X963Size = 65;        // 0x04 || x || y
inline constexpr std::size_t kP256RawSignatureSize = 64; // r || s
inline constexpr std::size_t kP256SharedSecretSize = 32;

class P256PublicKey {
 public:
  // Accepts exactly 65 bytes, 0x04 followed by two 32-byte coordinates of a point on the curve
  // (not the point at infinity).
  static std::optional<P256PublicKey> fromX963(ByteView bytes);

  std::array<std::uint8_t, kP256X963Size> x963() const { return x963_; }
  // True for a valid raw (r || s) signature of SHA-256(message) by this key.
  bool verify(ByteView message, ByteView rawSignature) const;
  const EVP_PKEY* pkey() const { return pkey_.get(); }

 private:
  P256PublicKey(PkeyPtr pkey, std::array<std::uint8_t, kP256X963Size> x963)
      : pkey_(std::move(pkey)), x963_(x963) {}
  PkeyPtr pkey_;
  std::array<std::uint8_t, kP256X963Size> x963_;
};

class P256PrivateKey {
 public:
  static std::optional<P256PrivateKey> generate();

  const P256PublicKey& publicKey() const { return publicKey_; }
  // Raw (r || s) ECDSA signature over SHA-256(message).
  std::optional<Bytes> sign(ByteView message) const;
  // The 32-byte x coordinate of the shared point (plain ECDH, as JOSE and CryptoKit use it).
  std::optional<SecretBytes> agree(const P256PublicKey& peer) const;

 private:
  P256PrivateKey(PkeyPtr pkey, P256PublicKey publicKey)
      : pkey_(std::move(pkey)), publicKey_(std::move(publicKey)) {}
  PkeyPtr pkey_;
  P256PublicKey publicKey_;
};

// DER ECDSA-Sig-Value to raw r || s. Only the canonical DER encoding of two integers in
// [1, n-1] is accepted, with nothing after it.
std::optional<Bytes> ecdsaDerToRaw(ByteView der);
// Raw r || s (exactly 64 bytes, each half in [1, n-1]) to DER.
std::optional<Bytes> ecdsaRawToDer(ByteView raw);

}  // namespace credentials::crypto
