#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_vault.h"

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_credential_secret.h"
#include "platform/keychain.h"

namespace credentials {
namespace {

namespace kc = platform::keychain;
using kc::Status;

Result<kc::Access> accessForThisProgram() {
  const auto app = kc::trustedApplicationForCurrentProgram();
  if (app.status != Status::success || !app.application) return CredentialError::unavailable;
  auto access = kc::createAccess(kVaultAccessDescription, {*app.application});
  if (access.status != Status::success || !access.access) return CredentialError::unavailable;
  return std::move(*access.access);
}

// Adds the item, or replaces the data of the one already there (its access list stays).
Result<void> write(const kc::PasswordQuery& query, ByteView data) {
  auto access = accessForThisProgram();
  if (!access) return access.error();
  Status status = kc::addPassword(query, data, *access);
  if (status == Status::duplicateItem) status = kc::updatePassword(query, data);
  if (status != Status::success) return CredentialError::unavailable;
  return {};
}

Result<void> removeItem(const kc::PasswordQuery& query) {
  const Status status = kc::deletePassword(query);
  if (status != Status::success && status != Status::itemNotFound) return CredentialError::unavailable;
  return {};
}

}  // namespace

CredentialVault::CredentialVault(const base::Uuid& installation)
    : service_(kVaultServicePrefix + lowercaseUuidText(installation)) {}

Result<std::optional<SavedUnlockSettings>> CredentialVault::settings(const std::string& key) const {
  const auto read = kc::copyPassword({service_ + kVaultSettingsSuffix, key, false}, true);
  if (read.status == Status::itemNotFound) return std::optional<SavedUnlockSettings>();
  if (read.status != Status::success || !read.data) return CredentialError::unavailable;
  const auto json = base::parseJson(read.data->text());
  std::string why;
  auto settings = json ? SavedUnlockSettings::fromJson(*json, why) : std::nullopt;
  if (!settings) return Failure::decoding();
  return std::optional<SavedUnlockSettings>(std::move(*settings));
}

Result<void> CredentialVault::setSettings(const std::string& key, const std::optional<SavedUnlockSettings>& settings) const {
  const kc::PasswordQuery query{service_ + kVaultSettingsSuffix, key, false};
  if (!settings) return removeItem(query);
  const auto text = base::writeJson(settings->toJson(), {.sortKeys = false, .escapeSlash = true});
  if (!text) return CredentialError::unavailable;
  return write(query, asBytes(*text));
}

Result<void> CredentialVault::store(ByteView secret, const CredentialBinding& binding, bool requireBiometric) const {
  if (secret.empty() || secret.size() > kSavedPasswordMaxBytes) return CredentialError::unavailable;
  auto envelope = sealSavedPassword(secret, binding, requireBiometric);
  if (!envelope) return envelope.error();
  auto account = binding.storageKey();
  if (!account) return account.error();
  return write({service_, *account, false}, envelope->view());
}

Result<SecretBytes> CredentialVault::read(const CredentialBinding& binding, const std::string& reason,
                                          std::shared_ptr<platform::biometry::Context> context) const {
  auto account = binding.storageKey();
  if (!account) return account.error();
  if (context) context->setLocalizedReason(reason);
  const auto item = kc::copyPassword({service_, *account, false}, true);
  switch (item.status) {
    case Status::success:
      if (!item.data || item.data->size() == 0 || item.data->size() > kVaultItemMaxBytes) {
        return CredentialError::savedReadFailed;
      }
      return openSavedPassword(item.data->view(), binding, std::move(context));
    case Status::itemNotFound:
      return CredentialError::savedPasswordMissing;
    case Status::authFailed:
      return CredentialError::savedReadDenied;
    case Status::interactionNotAllowed:
      return CredentialError::savedInteractionRequired;
    case Status::userCanceled:
      return CredentialError::cancelled;
    default:
      return CredentialError::savedReadFailed;
  }
}

Result<bool> CredentialVault::contains(const CredentialBinding& binding) const {
  auto account = binding.storageKey();
  if (!account) return account.error();
  const auto item = kc::copyPassword({service_, *account, false}, false);
  if (item.status == Status::success || item.status == Status::interactionNotAllowed) return true;
  if (item.status == Status::itemNotFound) return false;
  return CredentialError::unavailable;
}

Result<void> CredentialVault::remove(const CredentialBinding& binding) const {
  auto account = binding.storageKey();
  if (!account) return account.error();
  return removeItem({service_, *account, false});
}

}  // namespace credentials
