#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"

#include <algorithm>
#include <climits>

#include <openssl/core_names.h>
#include <openssl/obj_mac.h>

#include "base/p256_point.h"

namespace credentials::crypto {
namespace {


// The group order n: signature halves must lie in [1, n-1].
const BIGNUM* curveOrder() {
  static const EcGroupPtr group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
  return group ? EC_GROUP_get0_order(group.get()) : nullptr;
}

bool inSignatureRange(const BIGNUM* value) {
  const BIGNUM* order = curveOrder();
  return order != nullptr && !BN_is_zero(value) && !BN_is_negative(value) && BN_cmp(value, order) < 0;
}

std::optional<std::array<std::uint8_t, kP256X963Size>> encodedPoint(const EVP_PKEY* pkey) {
  std::array<std::uint8_t, kP256X963Size> out{};
  std::size_t length = 0;
  if (EVP_PKEY_get_octet_string_param(pkey, OSSL_PKEY_PARAM_PUB_KEY, out.data(), out.size(), &length) != 1 ||
      length != out.size() || out[0] != 0x04) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<P256PublicKey> P256PublicKey::fromX963(ByteView bytes) {
  auto pkey = importP256Point(bytes);
  if (!pkey) return std::nullopt;
  std::array<std::uint8_t, kP256X963Size> x963{};
  std::copy(bytes.begin(), bytes.end(), x963.begin());
  return P256PublicKey(std::move(pkey), x963);
}

bool P256PublicKey::verify(ByteView message, ByteView rawSignature) const {
  const auto der = ecdsaRawToDer(rawSignature);
  if (!der) return false;
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, pkey_.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), der->data(), der->size(), message.data(), message.size()) == 1;
}

std::optional<P256PrivateKey> P256PrivateKey::generate() {
  PkeyPtr pkey = generateP256Key();
  if (!pkey) return std::nullopt;
  const auto point = encodedPoint(pkey.get());
  if (!point) return std::nullopt;
  auto publicKey = P256PublicKey::fromX963(*point);
  if (!publicKey) return std::nullopt;
  return P256PrivateKey(std::move(pkey), std::move(*publicKey));
}

std::optional<Bytes> P256PrivateKey::sign(ByteView message) const {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, pkey_.get()) != 1) return std::nullopt;
  std::size_t length = 0;
  if (EVP_DigestSign(ctx.get(), nullptr, &length, message.data(), message.size()) != 1) return std::nullopt;
  Bytes der(length);
  if (EVP_DigestSign(ctx.get(), der.data(), &length, message.data(), message.size()) != 1) return std::nullopt;
  der.resize(length);
  return ecdsaDerToRaw(der);
}

// The peer's point was checked when fromX963 made it.
std::optional<SecretBytes> P256PrivateKey::agree(const P256PublicKey& peer) const {
  return agreeP256(pkey_.get(), peer.pkey());
}

std::optional<Bytes> ecdsaDerToRaw(ByteView der) {
  if (der.empty() || der.size() > static_cast<std::size_t>(LONG_MAX)) return std::nullopt;
  const unsigned char* cursor = der.data();
  EcdsaSigPtr sig(d2i_ECDSA_SIG(nullptr, &cursor, static_cast<long>(der.size())));
  if (!sig || cursor != der.data() + der.size()) return std::nullopt;
  // The parser tolerates some non-minimal encodings; only the canonical one may pass.
  unsigned char* reencoded = nullptr;
  const int reencodedLength = i2d_ECDSA_SIG(sig.get(), &reencoded);
  const bool canonical = reencodedLength > 0 && static_cast<std::size_t>(reencodedLength) == der.size() &&
                         std::equal(der.begin(), der.end(), reencoded);
  OPENSSL_free(reencoded);
  if (!canonical) return std::nullopt;
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  ECDSA_SIG_get0(sig.get(), &r, &s);
  if (!inSignatureRange(r) || !inSignatureRange(s)) return std::nullopt;
  Bytes raw(kP256RawSignatureSize);
  if (BN_bn2binpad(r, raw.data(), kP256CoordinateSize) != static_cast<int>(kP256CoordinateSize) ||
      BN_bn2binpad(s, raw.data() + kP256CoordinateSize, kP256CoordinateSize) != static_cast<int>(kP256CoordinateSize)) {
    return std::nullopt;
  }
  return raw;
}

std::optional<Bytes> ecdsaRawToDer(ByteView raw) {
  if (raw.size() != kP256RawSignatureSize) return std::nullopt;
  BignumPtr r(BN_bin2bn(raw.data(), kP256CoordinateSize, nullptr));
  BignumPtr s(BN_bin2bn(raw.data() + kP256CoordinateSize, kP256CoordinateSize, nullptr));
  if (!r || !s || !inSignatureRange(r.get()) || !inSignatureRange(s.get())) return std::nullopt;
  EcdsaSigPtr sig(ECDSA_SIG_new());
  if (!sig || ECDSA_SIG_set0(sig.get(), r.get(), s.get()) != 1) return std::nullopt;
  r.release();  // owned by sig now
  s.release();
  unsigned char* der = nullptr;
  const int length = i2d_ECDSA_SIG(sig.get(), &der);
  if (length <= 0) return std::nullopt;
  Bytes out(der, der + length);
  OPENSSL_free(der);
  return out;
}

}  // namespace credentials::crypto
