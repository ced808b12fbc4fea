#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/local_credential_identity.h"

namespace credentials {
namespace {

bool hasAcceptedLength(std::string_view text) {
  return !text.empty() && text.size() <= kDescriptorFieldMaxBytes;
}

}  // namespace

Result<std::string> LocalCredentialIdentity::encoded() const {
  base::OrderedJson json = base::OrderedJson::object();
  json["version"] = version;
  json["device"] = device;
  json["membership"] = membership;
  json["realm"] = std::string(rawValue(realm));
  json["publicKey"] = publicKey.toJson();
  auto text = base::writeJson(json, {.sortKeys = true, .escapeSlash = true});
  if (!text) return CredentialError::unavailable;
  return std::move(*text);
}

std::optional<LocalCredentialIdentity> LocalCredentialIdentity::fromJson(const base::Json& value, std::string& error) {
  base::FieldReader reader(value);
  LocalCredentialIdentity identity{reader.required<int>("version"), reader.required<std::string>("device"),
                                   reader.required<std::string>("membership"),
                                   reader.required<IdentityRealm>("realm"),
                                   reader.required<IdentityPublicKey>("publicKey")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return identity;
}

Result<LocalCredentialIdentity> LocalCredentialIdentity::decode(std::string_view text, std::string_view device,
                                                                std::string_view membership, IdentityRealm realm) {
  if (text.size() > kDescriptorMaxBytes) return CredentialError::invalidIdentity;
  const auto json = base::parseJson(text);
  if (!json) return CredentialError::invalidIdentity;
  std::string why;
  auto identity = fromJson(*json, why);
  if (!identity) return CredentialError::invalidIdentity;
  if (identity->version != 1) return CredentialError::invalidIdentity;
  if (identity->device != device || !hasAcceptedLength(device)) return CredentialError::invalidIdentity;
  if (identity->membership != membership || !hasAcceptedLength(identity->membership)) {
    return CredentialError::invalidIdentity;
  }
  if (identity->realm != realm) return CredentialError::invalidIdentity;
  if (auto key = identity->publicKey.securityKey(); !key) return key.error();
  return std::move(*identity);
}

}  // namespace credentials
