#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_labels.h"

#include <unistd.h>

#include <climits>

#include "base/file.h"
#include "base/json.h"

namespace credentials {
namespace {

std::optional<std::filesystem::path> findBundle() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::nullopt;
  const std::filesystem::path program(std::string(buffer, static_cast<std::size_t>(length)));
  for (const auto& candidate : {program.parent_path().parent_path() / "Resources", program.parent_path()}) {
    std::error_code error;
    const auto bundle = candidate / kCredentialsBundleName;
    if (std::filesystem::is_directory(bundle, error)) return bundle;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> credentialsBundle() {
  static const std::optional<std::filesystem::path> bundle = findBundle();
  return bundle;
}

Result<CredentialLabels> CredentialLabels::load(std::string_view locale) {
  const auto bundle = credentialsBundle();
  if (!bundle) return CredentialError::unavailable;
  return loadFrom(*bundle / kCredentialsResource, locale);
}

Result<CredentialLabels> CredentialLabels::loadFrom(const std::filesystem::path& resource, std::string_view locale) {
  const auto text = base::readFile(resource.string());
  if (!text) return CredentialError::unavailable;
  const auto json = base::parseJson(*text);
  if (!json) return CredentialError::unavailable;
  std::string why;
  auto tables = base::decodeJson<std::map<std::string, std::map<std::string, std::string>>>(*json, why);
  if (!tables) return CredentialError::unavailable;
  auto found = tables->find(std::string(locale));
  if (found == tables->end()) found = tables->find("en");
  if (found == tables->end()) return CredentialError::unavailable;
  return CredentialLabels(std::move(found->second));
}

std::string CredentialLabels::text(std::string_view key) const {
  const auto it = table_.find(std::string(key));
  return it == table_.end() ? std::string(key) : it->second;
}

std::string CredentialLabels::accountLine(std::string_view account) const {
  std::string line = text("accountFormat");
  const auto at = line.find(kAccountPlaceholder);
  if (at != std::string::npos) line.replace(at, kAccountPlaceholder.size(), account);
  return line;
}

}  // namespace credentials
