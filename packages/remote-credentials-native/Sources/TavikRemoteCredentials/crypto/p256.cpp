#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"

#include <algorithm>
#include <span>

#include <openssl/core_names.h>

#include "base/p256_point.h"

namespace credentials::crypto {
namespace {

// The group order n, big-endian: signature halves must lie in [1, n-1].
constexpr std::array<std::uint8_t, kP256CoordinateSize> kOrder = {
    0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xbc, 0xe6, 0xfa, 0xad, 0xa7, 0x17, 0x9e, 0x84, 0xf3, 0xb9, 0xca, 0xc2, 0xfc, 0x63, 0x25, 0x51};

// A half of kP256CoordinateSize big-endian bytes. Signatures are public, so the comparison
// need not take constant time.
bool inSignatureRange(ByteView half) {
  return std::any_of(half.begin(), half.end(), [](std::uint8_t b) { return b != 0; }) &&
         std::lexicographical_compare(half.begin(), half.end(), kOrder.begin(), kOrder.end());
}

// The DER INTEGER of a positive half: no leading zero bytes but the one that keeps it positive.
void appendDerInteger(Bytes& out, ByteView half) {
  std::size_t start = 0;
  while (start + 1 < half.size() && half[start] == 0) ++start;
  const bool signByte = (half[start] & 0x80) != 0;
  out.push_back(0x02);
  out.push_back(static_cast<std::uint8_t>(half.size() - start + (signByte ? 1 : 0)));
  if (signByte) out.push_back(0);
  out.insert(out.end(), half.begin() + static_cast<std::ptrdiff_t>(start), half.end());
}

// One minimally encoded, positive DER INTEGER of at most kP256CoordinateSize value bytes at
// `at`, right-aligned into `half`; `at` moves past it.
bool readDerInteger(ByteView der, std::size_t& at, std::span<std::uint8_t, kP256CoordinateSize> half) {
  if (der.size() - at < 2 || der[at] != 0x02) return false;
  const std::size_t length = der[at + 1];  // a long-form length byte exceeds every length allowed
  at += 2;
  if (length == 0 || length > kP256CoordinateSize + 1 || der.size() - at < length) return false;
  const auto value = der.subspan(at, length);
  at += length;
  if ((value[0] & 0x80) != 0) return false;  // negative
  if (value[0] == 0 && (length == 1 || (value[1] & 0x80) == 0)) return false;  // zero or padded
  const auto digits = value[0] == 0 ? value.subspan(1) : value;
  if (digits.size() > kP256CoordinateSize) return false;
  std::fill(half.begin(), half.end(), std::uint8_t{0});
  std::copy(digits.begin(), digits.end(), half.end() - static_cast<std::ptrdiff_t>(digits.size()));
  return true;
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

// Written out rather than through OpenSSL's signature object: the two fixed-size integers need
// no big numbers, and the conversion runs for every signature a channel makes or checks.
std::optional<Bytes> ecdsaDerToRaw(ByteView der) {
  // The longest signature is 70 bytes, so its sequence length always takes the short form.
  if (der.size() < 2 || der[0] != 0x30 || der[1] >= 0x80 || der[1] != der.size() - 2) return std::nullopt;
  Bytes raw(kP256RawSignatureSize);
  const std::span<std::uint8_t, kP256CoordinateSize> r(raw.data(), kP256CoordinateSize);
  const std::span<std::uint8_t, kP256CoordinateSize> s(raw.data() + kP256CoordinateSize, kP256CoordinateSize);
  std::size_t at = 2;
  if (!readDerInteger(der, at, r) || !readDerInteger(der, at, s) || at != der.size() || !inSignatureRange(r) ||
      !inSignatureRange(s)) {
    return std::nullopt;
  }
  return raw;
}

std::optional<Bytes> ecdsaRawToDer(ByteView raw) {
  if (raw.size() != kP256RawSignatureSize) return std::nullopt;
  const auto r = raw.first(kP256CoordinateSize);
  const auto s = raw.subspan(kP256CoordinateSize);
  if (!inSignatureRange(r) || !inSignatureRange(s)) return std::nullopt;
  Bytes der{0x30, 0};
  der.reserve(2 + 2 * (3 + kP256CoordinateSize));
  appendDerInteger(der, r);
  appendDerInteger(der, s);
  der[1] = static_cast<std::uint8_t>(der.size() - 2);
  return der;
}

}  // namespace credentials::crypto
