#include "platform/sim/keychain_crypto.h"

#include "base/openssl_handles.h"
#include "base/p256_point.h"

#include <array>
#include <climits>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>
#include <openssl/crypto.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

namespace platform::sim::keychain_crypto {
namespace {

using namespace base::openssl;

constexpr std::size_t kIvSize = 12;
constexpr std::size_t kTagSize = 16;

Pkey adopt(EVP_PKEY* key) { return key ? Pkey(key, PkeyFree{}) : nullptr; }

Pkey fromParams(OSSL_PARAM_BLD* builder, int selection) {
  ParamPtr params(OSSL_PARAM_BLD_to_param(builder));
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1) return nullptr;
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &key, selection, params.get()) != 1) return nullptr;
  return adopt(key);
}

}  // namespace

Pkey generateP256() { return adopt(base::openssl::generateP256Key().release()); }
Pkey generateP256(EVP_PKEY_CTX* generation) { return adopt(base::openssl::generateP256Key(generation).release()); }

Pkey privateFromScalar(ByteView scalar) {
  if (scalar.size() != 32) return nullptr;
  SecretBignumPtr d(BN_bin2bn(scalar.data(), static_cast<int>(scalar.size()), nullptr));
  EcGroupPtr group(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1));
  if (!d || !group || BN_is_zero(d.get()) || BN_cmp(d.get(), EC_GROUP_get0_order(group.get())) >= 0) return nullptr;
  // The public point is recomputed from the scalar, so the file is never trusted for it.
  EcPointPtr point(EC_POINT_new(group.get()));
  Bytes encoded(65);
  if (!point || EC_POINT_mul(group.get(), point.get(), d.get(), nullptr, nullptr, nullptr) != 1 ||
      EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, encoded.data(), encoded.size(),
                         nullptr) != encoded.size()) {
    return nullptr;
  }
  ParamBldPtr builder(OSSL_PARAM_BLD_new());
  if (!builder || OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) != 1 ||
      OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, d.get()) != 1 ||
      OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, encoded.data(), encoded.size()) != 1) {
    return nullptr;
  }
  return fromParams(builder.get(), EVP_PKEY_KEYPAIR);
}

std::optional<SecretBytes> scalarOf(const EVP_PKEY* key) {
  BIGNUM* raw = nullptr;
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &raw) != 1) return std::nullopt;
  SecretBignumPtr d(raw);
  SecretBytes out(32);
  if (BN_bn2binpad(d.get(), out.data(), static_cast<int>(out.size())) != 32) return std::nullopt;
  return out;
}

Pkey publicFromX963(ByteView point) { return adopt(importP256Point(point).release()); }

std::optional<Bytes> x963Of(const EVP_PKEY* key) {
  Bytes out(65);
  std::size_t length = 0;
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, out.data(), out.size(), &length) != 1 ||
      length != out.size() || out[0] != 0x04) {
    return std::nullopt;
  }
  return out;
}

std::optional<SecretBytes> ecdh(const EVP_PKEY* key, const EVP_PKEY* peer) { return agreeP256(key, peer); }

namespace {

// Fetched once: EVP_sha256() is looked up in the library's store again by every digest.
const EVP_MD* sha256() {
  static const MdPtr md(EVP_MD_fetch(nullptr, "SHA256", nullptr));
  return md.get();
}

std::optional<std::array<std::uint8_t, 32>> digestOf(ByteView message) {
  std::array<std::uint8_t, 32> digest{};
  unsigned int length = 0;
  const EVP_MD* md = sha256();
  if (md == nullptr || EVP_Digest(message.data(), message.size(), digest.data(), &length, md, nullptr) != 1 ||
      length != digest.size()) {
    return std::nullopt;
  }
  return digest;
}

// A context for signing or checking ECDSA over SHA-256 digests with `key`.
PkeyCtxPtr signatureContext(const EVP_PKEY* key, bool signing) {
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(key), nullptr));
  const EVP_MD* md = sha256();
  if (!ctx || md == nullptr || (signing ? EVP_PKEY_sign_init(ctx.get()) : EVP_PKEY_verify_init(ctx.get())) != 1 ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), md) != 1) {
    return nullptr;
  }
  return ctx;
}

}  // namespace

std::optional<Bytes> KeyContexts::signDer(const EVP_PKEY* key, ByteView message) {
  const auto digest = digestOf(message);
  const int most = EVP_PKEY_get_size(key);
  if (!digest || most <= 0) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (!signing_) signing_ = signatureContext(key, true);
  std::size_t length = static_cast<std::size_t>(most);
  Bytes der(length);
  if (!signing_ || EVP_PKEY_sign(signing_.get(), der.data(), &length, digest->data(), digest->size()) != 1) {
    return std::nullopt;
  }
  der.resize(length);
  return der;
}

bool KeyContexts::verifyDer(const EVP_PKEY* key, ByteView message, ByteView der) {
  const auto digest = digestOf(message);
  if (!digest) return false;
  std::lock_guard lock(mutex_);
  if (!checking_) checking_ = signatureContext(key, false);
  return checking_ && EVP_PKEY_verify(checking_.get(), der.data(), der.size(), digest->data(), digest->size()) == 1;
}

std::optional<SecretBytes> KeyContexts::ecdh(const EVP_PKEY* key, const EVP_PKEY* peer) {
  std::lock_guard lock(mutex_);
  if (!agreeing_) agreeing_ = p256AgreementContext(key);
  return agreeP256(agreeing_.get(), peer);
}

std::optional<Bytes> randomBytes(std::size_t count) {
  Bytes out(count);
  if (count > static_cast<std::size_t>(INT_MAX) || RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    return std::nullopt;
  }
  return out;
}

std::optional<SecretBytes> randomSecret(std::size_t count) {
  SecretBytes out(count);
  if (count > static_cast<std::size_t>(INT_MAX) || RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    return std::nullopt;
  }
  return out;
}

std::optional<Bytes> sealAtRest(ByteView key, ByteView plaintext, ByteView aad) {
  if (key.size() != 32 || plaintext.size() > static_cast<std::size_t>(INT_MAX) - 64) return std::nullopt;
  auto iv = randomBytes(kIvSize);
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!iv || !ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), iv->data()) != 1) {
    return std::nullopt;
  }
  Bytes out(*iv);
  out.resize(kIvSize + plaintext.size() + kTagSize);
  int written = 0;
  int tail = 0;
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &written, aad.data(), static_cast<int>(aad.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data() + kIvSize, &written, plaintext.data(),
                        static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + kIvSize + written, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kIvSize + plaintext.size()) != 1) {
    return std::nullopt;
  }
  return out;
}

std::optional<SecretBytes> openAtRest(ByteView key, ByteView sealed, ByteView aad) {
  if (key.size() != 32 || sealed.size() < kIvSize + kTagSize || sealed.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::nullopt;
  }
  const std::size_t length = sealed.size() - kIvSize - kTagSize;
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) != 1) {
    return std::nullopt;
  }
  SecretBytes out(length);
  int written = 0;
  int tail = 0;
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &written, aad.data(), static_cast<int>(aad.size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out.data(), &written, sealed.data() + kIvSize, static_cast<int>(length)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                          const_cast<std::uint8_t*>(sealed.data() + kIvSize + length)) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    return std::nullopt;
  }
  return out;
}

}  // namespace platform::sim::keychain_crypto
