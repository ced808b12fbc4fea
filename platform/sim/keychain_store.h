#pragma once
// The simulated keychain's items and where they live. Items are shared by every process of one
// simulated desktop through a directory beside the state file: one encrypted file of items, the
// key file that encrypts it (created once, owner-only) and a lock file that serialises every
// read-modify-write. Without a state file the items live in this process only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/keychain.h"

namespace platform::sim {

// A trusted program as the items file and the scenario write it: its path alone, the form
// files have always held and still load in, or {"path", "requirement"} for a program known by
// its signature. None when the value is neither.
base::OrderedJson trustedApplicationToJson(const keychain::TrustedApplication& app);
std::optional<keychain::TrustedApplication> trustedApplicationFromJson(const base::Json& json);

struct StoredPassword {
  std::string service;
  std::string account;
  bool synchronizable = false;
  keychain::SecretBytes data;
  std::optional<keychain::Access> access;  // none: every program may use it
};

struct StoredKey {
  keychain::Bytes applicationTag;
  keychain::SecretBytes scalar;  // the private key; never leaves the keychain facet
  bool extractable = false;
  bool sensitive = true;
  std::optional<keychain::Access> access;
};

struct KeychainContents {
  std::vector<StoredPassword> passwords;
  std::vector<StoredKey> keys;

  // Items as a scenario spells them; nullopt with a reason when malformed.
  static std::optional<KeychainContents> fromJson(const base::Json& value, std::string& error);
  // The items file's plaintext: JSON with sorted keys, secrets as base64. It is made, and read,
  // in wiping storage, and the secrets never sit in a JSON value on the way.
  std::optional<keychain::SecretBytes> fileText() const;
  static std::optional<KeychainContents> fromFileText(std::string_view text, std::string& error);
};

class KeychainStore {
 public:
  // `directory`: where the shared files live; nullopt keeps the items in memory.
  explicit KeychainStore(std::optional<std::filesystem::path> directory);

  // Items that exist before anything else happened (the scenario's): stored only when the
  // keychain has never been written.
  void seed(const KeychainContents& initial);

  // Runs `change` on the current items under the lock and writes them back when it returns
  // true. False when the files cannot be read or written (nothing changed then).
  bool transact(const std::function<bool(KeychainContents&)>& change);

  const std::optional<std::filesystem::path>& directory() const { return directory_; }

 private:
  bool transactOnFiles(const std::function<bool(KeychainContents&)>& change, const KeychainContents* seedIfNew);
  std::optional<std::filesystem::path> directory_;
  KeychainContents memory_;
};

}  // namespace platform::sim
