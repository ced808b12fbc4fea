#include "base/p256_point.h"

#include <openssl/core_names.h>

namespace base::openssl {
namespace {

// A key holding only the curve's parameters. Copying them into each imported key costs a
// fraction of building the group from its name, which used to dominate every import.
const EVP_PKEY* p256Parameters() {
  static const PkeyPtr parameters = [] {
    EVP_PKEY* raw = nullptr;
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    ParamBldPtr builder(OSSL_PARAM_BLD_new());
    if (!ctx || !builder || OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) != 1) {
      return PkeyPtr();
    }
    ParamPtr params(OSSL_PARAM_BLD_to_param(builder.get()));
    if (!params || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_KEY_PARAMETERS, params.get()) != 1) {
      return PkeyPtr();
    }
    return PkeyPtr(raw);
  }();
  return parameters.get();
}

}  // namespace

PkeyPtr importP256Point(std::span<const std::uint8_t> x963) {
  const EVP_PKEY* parameters = p256Parameters();
  if (x963.size() != 65 || x963[0] != 0x04 || parameters == nullptr) return nullptr;
  PkeyPtr key(EVP_PKEY_new());
  if (!key || EVP_PKEY_copy_parameters(key.get(), const_cast<EVP_PKEY*>(parameters)) != 1 ||
      EVP_PKEY_set1_encoded_public_key(key.get(), x963.data(), x963.size()) != 1) {
    return nullptr;
  }
  // The import already decodes the point; the explicit check states the requirement instead of
  // relying on how the import happens to be written.
  PkeyCtxPtr check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!check || EVP_PKEY_public_check_quick(check.get()) != 1) return nullptr;
  return key;
}

PkeyCtxPtr p256KeyGenerationContext() {
  const EVP_PKEY* parameters = p256Parameters();
  if (parameters == nullptr) return nullptr;
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(parameters), nullptr));
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1) return nullptr;
  return ctx;
}

PkeyPtr generateP256Key(EVP_PKEY_CTX* generation) {
  EVP_PKEY* key = nullptr;
  if (generation == nullptr || EVP_PKEY_keygen(generation, &key) != 1) return nullptr;
  return PkeyPtr(key);
}

PkeyPtr generateP256Key() {
  const auto ctx = p256KeyGenerationContext();
  return generateP256Key(ctx.get());
}

PkeyCtxPtr p256AgreementContext(const EVP_PKEY* own) {
  if (own == nullptr) return nullptr;
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(own), nullptr));
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1) return nullptr;
  return ctx;
}

std::optional<SecretBytes> agreeP256(EVP_PKEY_CTX* agreement, const EVP_PKEY* checkedPeer) {
  constexpr std::size_t kSecretSize = 32;
  if (agreement == nullptr || checkedPeer == nullptr ||
      EVP_PKEY_derive_set_peer_ex(agreement, const_cast<EVP_PKEY*>(checkedPeer), 0) != 1) {
    return std::nullopt;
  }
  SecretBytes secret(kSecretSize);
  std::size_t length = secret.size();
  if (EVP_PKEY_derive(agreement, secret.data(), &length) != 1 || length != kSecretSize) return std::nullopt;
  return secret;
}

std::optional<SecretBytes> agreeP256(const EVP_PKEY* own, const EVP_PKEY* checkedPeer) {
  const auto ctx = p256AgreementContext(own);
  return agreeP256(ctx.get(), checkedPeer);
}

}  // namespace base::openssl
