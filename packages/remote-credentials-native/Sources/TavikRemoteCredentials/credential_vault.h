#pragma once
// The viewer's keychain store: saved passwords (one generic-password item per saved copy,
// named by its binding's storage key, holding the envelope) and saved unlock settings (one
// item per target, named by a key the caller computes). Every item is local to this machine
// and trusts only the running program. The vault caches nothing: every call goes to the
// keychain, so it holds no mutable state and may be used from any thread.

#include <memory>
#include <optional>
#include <string>

#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_binding.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/biometry.h"

namespace credentials {

inline constexpr const char* kVaultServicePrefix = "tavik.remote.credentials.v1.";
inline constexpr const char* kVaultSettingsSuffix = ".settings";
inline constexpr const char* kVaultAccessDescription = "Tavik remote desktop credentials";
inline constexpr std::size_t kVaultItemMaxBytes = 16384;

class CredentialVault {
 public:
  explicit CredentialVault(const base::Uuid& installation);

  const std::string& service() const { return service_; }

  // None when there is no item. A record that does not decode fails with the decoder's error;
  // any other keychain answer is unavailable.
  Result<std::optional<SavedUnlockSettings>> settings(const std::string& key) const;
  // Writes the settings, or deletes the item when none are given.
  Result<void> setSettings(const std::string& key, const std::optional<SavedUnlockSettings>& settings) const;
  // unavailable for an empty secret or one over 4096 bytes, before any keychain call.
  Result<void> store(ByteView secret, const CredentialBinding& binding, bool requireBiometric) const;
  // The password; the context carries the reason of the biometric prompt opening may show.
  // Blocks while the prompt is up, so never call it on the main thread.
  Result<SecretBytes> read(const CredentialBinding& binding, const std::string& reason,
                           std::shared_ptr<platform::biometry::Context> context) const;
  // Never prompts: an item whose reading needs interaction exists too.
  Result<bool> contains(const CredentialBinding& binding) const;
  // Not finding one is success.
  Result<void> remove(const CredentialBinding& binding) const;

 private:
  std::string service_;
};

}  // namespace credentials
