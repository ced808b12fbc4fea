#pragma once
// The viewer role of keyward: the side whose user supplies the account password of a remote
// Mac (the host) so that the host can unlock its screen. The two installations never talk
// directly; the host application relays every offer and packet as opaque strings.
//
// The client holds this installation's viewer identity (an owner and its identity key), the
// vault of saved passwords, and at most one session toward one host. A session owns one
// channel and the controller session that seals the viewer's packets and checks the host's.
// Obtaining the password (panel or saved item), saving it after the host accepted it, the
// saved state of a target and its biometric protection are in mobile_credential_password.cpp.
//
// Main thread only. Operations that wait (the panel, a biometric prompt, a protected read)
// finish through a completion on the main queue and re-check the session afterwards.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/completion.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/controller_credential_session.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_binding.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_labels.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_vault.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/password_prompt.h"
#include "platform/biometry.h"

namespace credentials {

inline constexpr std::size_t kSettingsKeyFieldMaxBytes = 512;
inline constexpr const char* kStorageFallbackName = "TavikRemoteCredentials";

// base64url (no padding) of SHA-256 over the JSON array [realm, membership, authDevice,
// target]; invalidIdentity unless the realm is "global" or "cn" and the other three are 1 to
// 512 bytes.
Result<std::string> settingsKey(std::string_view realm, std::string_view membership, std::string_view authDevice,
                                std::string_view target);

class MobileCredentialClient {
 public:
  // `storageDirectory`: where the installation marker lives; none means the user's
  // Application Support directory. `makePrompt` makes the panel a typed password comes from.
  MobileCredentialClient(std::optional<std::filesystem::path> storageDirectory, PasswordPromptMaker makePrompt);
  ~MobileCredentialClient();

  // This installation's identity descriptor.
  Result<std::string> configure(std::string_view realm, std::string_view membership, std::string_view authDevice,
                                std::string_view token);
  void reset();
  // {"handle", "offer", "descriptor"}.
  Result<std::map<std::string, std::string>> begin(const std::string& target, const std::string& descriptor,
                                                   bool setup, bool savedOnly, bool biometric);
  // The sealed "ready" packet.
  Result<std::string> accept(const std::string& handle, const std::string& offer);
  // The outcome as a compact JSON text.
  Result<std::string> receive(const std::string& handle, const std::string& ciphertext);
  Result<std::string> authenticationStatus(const std::string& handle);
  // The sealed "revoke" packet, when one could be sealed.
  std::optional<std::string> end(const std::string& handle);

  // The sealed "authenticate" packet, with the password typed into the panel or read from the
  // vault.
  void password(const std::string& handle, bool useSaved, const std::string& locale, const std::string& theme,
                Completion<std::string> done);
  // "biometricAvailable", "autoUnlock", "biometricVerification", "biometricPreferred".
  Result<base::Json> savedSettings(std::string_view realm, std::string_view membership, std::string_view authDevice,
                                   std::string_view target);
  Result<void> forgetSaved(std::string_view realm, std::string_view membership, std::string_view authDevice,
                           std::string_view target);
  void changeBiometric(std::string_view realm, std::string_view membership, std::string_view authDevice,
                       std::string_view target, bool enabled, const std::string& locale, Completion<void> done);

  MobileCredentialClient(const MobileCredentialClient&) = delete;
  MobileCredentialClient& operator=(const MobileCredentialClient&) = delete;

 private:
  struct Owner {
    IdentityRealm realm = IdentityRealm::global;
    std::string membership;
    std::string authDevice;
    bool operator==(const Owner&) const = default;
  };
  struct Session {
    std::string handle;
    std::shared_ptr<NativeChannel> channel;
    std::unique_ptr<ControllerCredentialSession> controller;
    ChannelIdentity local;
    ChannelIdentity remote;
    std::optional<CredentialAccount> account;
    bool usedSavedPassword = false;
    bool setup = false;
    bool savedOnly = false;
    std::optional<CredentialBinding> savedBinding;

    // The binding a saved password for the host account is stored under: the saved binding's
    // protection version when its other members are the same.
    CredentialBinding binding(const CredentialAccount& host) const;
  };
  using SessionRef = std::shared_ptr<Session>;

  Result<std::filesystem::path> storageRoot() const;
  // This installation's vault, from the storage root's marker (made when missing).
  Result<std::shared_ptr<const CredentialVault>> installationVault() const;
  Result<SessionRef> current(const std::string& handle) const;
  void close();
  static bool foreground();

  // The password supply's steps; each ends in `finish`, which clears operationPending_.
  void panelPath(const SessionRef& session, const CredentialLabels& labels, const std::string& theme,
                 Completion<std::string> finish);
  void savedPath(const SessionRef& session, const CredentialLabels& labels, const std::string& theme,
                 Completion<std::string> finish);
  void readProtectedSecret(std::shared_ptr<const CredentialVault> vault, const CredentialBinding& binding,
                           const std::string& reason, Completion<SecretBytes> done);
  void evaluateBiometrics(const std::string& reason, Completion<void> done);
  void finishBiometricChange(std::shared_ptr<const CredentialVault> vault, std::string key,
                             SavedUnlockSettings settings, bool enabled, const std::string& reason,
                             std::uint64_t generation, Completion<void> done);
  static Result<void> saveVerified(const ChannelIdentity& local, const ChannelIdentity& remote,
                                   const std::shared_ptr<const CredentialVault>& vault, const std::string& key,
                                   bool biometric, ByteView secret, const CredentialAccount& account);

  std::optional<Owner> owner_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<const IdentityKey> key_;
  std::shared_ptr<const CredentialVault> vault_;
  SessionRef session_;
  PasswordPromptMaker makePrompt_;
  std::shared_ptr<PasswordPrompt> form_;
  bool operationPending_ = false;
  std::shared_ptr<platform::biometry::Context> authentication_;
  std::optional<std::filesystem::path> storageDirectory_;
};

}  // namespace credentials
