#pragma once
// The texts of the password panel and of the biometric prompt for one locale, read from the
// "credentials" resource that ships beside the program in the credential library's resource
// bundle: an object from locale identifier to an object from label key to text.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

inline constexpr const char* kCredentialsBundleName = "TavikRemoteCredentials_TavikRemoteCredentials.bundle";
inline constexpr const char* kCredentialsResource = "credentials.json";
inline constexpr std::string_view kAccountPlaceholder = "%@";

class CredentialLabels {
 public:
  // The table of exactly `locale`, else of "en"; unavailable when the resource is missing,
  // unreadable or of another shape, or holds neither.
  static Result<CredentialLabels> load(std::string_view locale);
  // The same from a resource file given by path.
  static Result<CredentialLabels> loadFrom(const std::filesystem::path& resource, std::string_view locale);

  explicit CredentialLabels(std::map<std::string, std::string> table) : table_(std::move(table)) {}

  // The label, or its key when the table lacks it.
  std::string text(std::string_view key) const;
  // The account line: the "accountFormat" label with its placeholder replaced, literally, by
  // the account name (never used as a format, so a name holding a directive stays text).
  std::string accountLine(std::string_view account) const;

 private:
  std::map<std::string, std::string> table_;
};

// The resource bundle's directory, looked up once per process: the program's resource
// directory ("../Resources" beside it), then its own directory. None when neither holds it.
std::optional<std::filesystem::path> credentialsBundle();

}  // namespace credentials
