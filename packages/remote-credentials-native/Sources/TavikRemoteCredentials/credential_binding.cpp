#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_binding.h"

#include "base/base64.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

namespace credentials {

base::OrderedJson CredentialBinding::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  out["realm"] = std::string(rawValue(realm));
  out["membership"] = membership;
  out["controller"] = controller;
  out["target"] = target;
  out["targetThumbprint"] = targetThumbprint;
  out["systemRecord"] = systemRecord;
  if (protectionVersion) out["protectionVersion"] = *protectionVersion;
  return out;
}

std::optional<CredentialBinding> CredentialBinding::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  CredentialBinding binding{reader.required<IdentityRealm>("realm"),
                            reader.required<std::string>("membership"),
                            reader.required<std::string>("controller"),
                            reader.required<std::string>("target"),
                            reader.required<std::string>("targetThumbprint"),
                            reader.required<std::string>("systemRecord"),
                            reader.optional<std::string>("protectionVersion")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return binding;
}

Result<std::string> CredentialBinding::storageKey() const {
  const auto text = base::writeJson(toJson(), {.sortKeys = true, .escapeSlash = true});
  if (!text) return CredentialError::unavailable;
  const auto digest = crypto::sha256(asBytes(*text));
  return base::base64UrlEncode(digest);
}

base::OrderedJson SavedUnlockSettings::toJson() const {
  base::OrderedJson out = base::OrderedJson::object();
  if (targetPublicKey) out["targetPublicKey"] = targetPublicKey->toJson();
  out["binding"] = binding.toJson();
  out["biometric"] = biometric;
  return out;
}

std::optional<SavedUnlockSettings> SavedUnlockSettings::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  SavedUnlockSettings settings{reader.optional<IdentityPublicKey>("targetPublicKey"),
                               reader.required<CredentialBinding>("binding"), reader.required<bool>("biometric")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return settings;
}

}  // namespace credentials
