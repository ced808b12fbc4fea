#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_credential_secret.h"

#include <array>

#include "base/base64.h"
#include "base/json_secret.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/aes_gcm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/kdf.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/random.h"
#include "platform/secure_enclave.h"

namespace credentials {
namespace {

namespace se = platform::secure_enclave;
using platform::biometry::ErrorCode;

constexpr int kEnvelopeVersion = 1;
constexpr std::array<std::string_view, 1> kEnvelopeSecrets = {"plain"};
constexpr base::JsonWriteOptions kEncoderDefaults{.sortKeys = false, .escapeSlash = true};

Result<SecretBytes> derivedKey(ByteView shared, std::string_view salt) {
  auto key = crypto::hkdfSha256(shared, asBytes(salt), asBytes(kSavedPasswordInfo), crypto::kAesGcmKeySize);
  if (!key) return CredentialError::unavailable;
  return std::move(*key);
}

Result<SecretBytes> sealProtected(ByteView password, const std::string& salt) {
  if (!se::isAvailable()) return CredentialError::unavailable;
  const auto access = se::createAccessControl(se::kAccessibleWhenUnlockedThisDeviceOnly,
                                              se::kPrivateKeyUsage | se::kBiometryCurrentSet);
  if (!access) return CredentialError::unavailable;
  const auto enclave = se::createKeyAgreementKey(*access);
  if (!enclave.key) return CredentialError::unavailable;
  const auto ephemeral = crypto::P256PrivateKey::generate();
  const auto enclavePublic = crypto::P256PublicKey::fromX963(enclave.key->publicKeyX963());
  if (!ephemeral || !enclavePublic) return CredentialError::unavailable;
  const auto shared = ephemeral->agree(*enclavePublic);
  if (!shared) return CredentialError::unavailable;
  auto key = derivedKey(shared->view(), salt);
  if (!key) return key.error();
  auto nonce = crypto::randomBytes(crypto::kAesGcmIvSize);
  if (!nonce) return CredentialError::unavailable;
  auto box = crypto::aesGcmSeal(key->view(), *nonce, password, asBytes(salt));
  if (!box) return CredentialError::unavailable;
  Bytes combined = std::move(*nonce);
  combined.insert(combined.end(), box->ciphertext.begin(), box->ciphertext.end());
  combined.insert(combined.end(), box->tag.begin(), box->tag.end());
  const auto peer = ephemeral->publicKey().x963();
  base::OrderedJson envelope = base::OrderedJson::object();
  envelope["version"] = kEnvelopeVersion;
  envelope["key"] = base::base64Encode(enclave.key->dataRepresentation());
  envelope["peer"] = base::base64Encode(peer);
  envelope["sealed"] = base::base64Encode(combined);
  SecretBytes out;
  if (!base::appendJson(out, envelope, kEncoderDefaults)) return CredentialError::unavailable;
  return out;
}

// One optional byte member: missing or null is absent; a value that is not base64 text fails
// the decoding, as the platform decoder would.
bool optionalBytes(const base::Json& json, std::string_view key, std::optional<Bytes>& out) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  auto bytes = base::base64Decode(it->get_ref<const std::string&>());
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

CredentialError fromEnclave(const se::Error& error) {
  if (error.kind == se::Error::Kind::authentication && error.code &&
      (*error.code == ErrorCode::userCancel || *error.code == ErrorCode::systemCancel ||
       *error.code == ErrorCode::appCancel)) {
    return CredentialError::cancelled;
  }
  return CredentialError::savedReadDenied;
}

Result<SecretBytes> openProtected(const Bytes& keyData, const Bytes& peerData, const Bytes& sealed,
                                  const std::string& salt, std::shared_ptr<platform::biometry::Context> context) {
  const auto enclave = se::restoreKeyAgreementKey(keyData, std::move(context));
  if (!enclave.key) return fromEnclave(enclave.error.value_or(se::Error{}));
  // The enclave reads the peer's point and checks it before the prompt, as the one check.
  auto agreement = enclave.key->sharedSecret(peerData);
  if (!agreement.secret) return fromEnclave(agreement.error.value_or(se::Error{}));
  auto key = derivedKey(agreement.secret->view(), salt);
  if (!key) return CredentialError::savedReadDenied;
  if (sealed.size() < crypto::kAesGcmIvSize + crypto::kAesGcmTagSize) return CredentialError::savedReadDenied;
  const ByteView all(sealed);
  const auto iv = all.first(crypto::kAesGcmIvSize);
  const auto tag = all.last(crypto::kAesGcmTagSize);
  const auto ciphertext = all.subspan(crypto::kAesGcmIvSize, all.size() - crypto::kAesGcmIvSize - crypto::kAesGcmTagSize);
  auto password = crypto::aesGcmOpen(key->view(), iv, ciphertext, tag, asBytes(salt));
  if (!password) return CredentialError::savedReadDenied;
  return std::move(*password);
}

}  // namespace

Result<SecretBytes> sealSavedPassword(ByteView password, const CredentialBinding& binding, bool biometric) {
  if (biometric) {
    auto salt = binding.storageKey();
    if (!salt) return salt.error();
    return sealProtected(password, *salt);
  }
  base::OrderedJson head = base::OrderedJson::object();
  head["version"] = kEnvelopeVersion;
  const SecretBytes plain = base::base64EncodeSecret(password);
  SecretBytes out;
  if (!base::appendJsonObjectWithSecret(out, head, "plain", plain.text(), kEncoderDefaults)) {
    return CredentialError::unavailable;
  }
  return out;
}

Result<SecretBytes> openSavedPassword(ByteView envelope, const CredentialBinding& binding,
                                      std::shared_ptr<platform::biometry::Context> context) {
  const auto secrets = base::takeSecretMembers(asText(envelope), kEnvelopeSecrets);
  if (!secrets) return CredentialError::savedReadDenied;
  const auto json = base::parseJsonObject(secrets->rest);
  if (!json) return CredentialError::savedReadDenied;
  const auto version = base::jsonInteger<int>(json->value("version", base::Json()));
  if (!version) return CredentialError::savedReadDenied;
  std::optional<SecretBytes> plain;
  if (const auto it = json->find("plain"); it != json->end() && !it->is_null()) {
    const SecretBytes* text = it->is_string() ? secrets->find(it->get_ref<const std::string&>()) : nullptr;
    auto bytes = text != nullptr ? base::base64DecodeSecret(text->text()) : std::nullopt;
    if (!bytes) return CredentialError::savedReadDenied;
    plain = std::move(*bytes);
  }
  std::optional<Bytes> key;
  std::optional<Bytes> peer;
  std::optional<Bytes> sealed;
  if (!optionalBytes(*json, "key", key) || !optionalBytes(*json, "peer", peer) ||
      !optionalBytes(*json, "sealed", sealed)) {
    return CredentialError::savedReadDenied;
  }
  if (*version != kEnvelopeVersion) return CredentialError::savedReadFailed;
  SecretBytes password;
  if (plain) {
    if (key || peer || sealed) return CredentialError::savedReadFailed;
    password = std::move(*plain);
  } else {
    if (!key || !peer || !sealed) return CredentialError::savedReadFailed;
    auto salt = binding.storageKey();
    if (!salt) return CredentialError::savedReadDenied;
    auto opened = openProtected(*key, *peer, *sealed, *salt, std::move(context));
    if (!opened) return opened.error();
    password = std::move(*opened);
  }
  if (password.size() == 0 || password.size() > kSavedPasswordMaxBytes) return CredentialError::savedReadFailed;
  return password;
}

}  // namespace credentials
