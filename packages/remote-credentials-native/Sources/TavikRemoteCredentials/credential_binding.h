#pragma once
// What a saved password is valid for: this viewer installation, one host installation and its
// identity key, one host account, inside one realm and membership. The binding's storage key
// names the keychain item that holds the password and is mixed into its encryption, so a
// password saved under one binding can neither be found nor opened under another. The saved
// unlock settings are the per-target record kept beside it.

#include <optional>
#include <string>

#include "base/json.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

inline constexpr std::size_t kStorageKeySize = 43;

struct CredentialBinding {
  IdentityRealm realm = IdentityRealm::global;
  std::string membership;
  std::string controller;        // the viewer installation's identity id
  std::string target;            // the host installation's identity id
  std::string targetThumbprint;  // RFC 7638 thumbprint of the host's identity key
  std::string systemRecord;      // the host account's record id
  // A fresh lower-case UUID text for every saved copy; absent names no saved copy.
  std::optional<std::string> protectionVersion;

  // Members in declaration order; protectionVersion left out when absent.
  base::OrderedJson toJson() const;
  // The first six members required (an unknown realm fails); protectionVersion missing or null
  // is absent; other members ignored.
  static std::optional<CredentialBinding> fromJson(const base::Json& value, std::string& error);
  // base64url (no padding) of SHA-256 over the compact JSON with sorted keys and "/" escaped:
  // 43 characters. unavailable when a text is not valid UTF-8 and cannot be written.
  Result<std::string> storageKey() const;

  bool operator==(const CredentialBinding&) const = default;
};

struct SavedUnlockSettings {
  std::optional<IdentityPublicKey> targetPublicKey;  // the host's key when the password was saved
  CredentialBinding binding;                          // the binding of the saved password item
  bool biometric = false;                             // that item is protected by biometry

  base::OrderedJson toJson() const;
  static std::optional<SavedUnlockSettings> fromJson(const base::Json& value, std::string& error);
  bool operator==(const SavedUnlockSettings&) const = default;
};

}  // namespace credentials
