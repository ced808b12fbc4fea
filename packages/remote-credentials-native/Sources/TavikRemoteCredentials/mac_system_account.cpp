#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "platform/accounts.h"

namespace credentials {
namespace {

namespace acct = platform::accounts;

constexpr std::size_t kMaxPasswordBytes = 4096;
constexpr std::size_t kDisplayNameMatches = 2;

// A directory failure of its own kind; the callers that pass it on see "unavailable".
Result<std::vector<acct::AttributeValue>> attribute(std::string_view record, std::string_view name) {
  std::vector<acct::AttributeValue> values;
  if (acct::readAttribute(record, name, values) != acct::DirectoryStatus::ok) return CredentialError::unavailable;
  return values;
}

// The one GUID of a record, in lower case; `invalid` when there is not exactly one text value
// that is a UUID.
Result<std::string> soleGuid(std::string_view record, CredentialError invalid, bool mustParse) {
  auto values = attribute(record, acct::kAttributeGuid);
  if (!values) return values.error();
  if (values->size() != 1 || !values->front().text) return invalid;
  const std::string& text = *values->front().text;
  if (!mustParse) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
  }
  const auto uuid = base::Uuid::parse(text);
  if (!uuid) return invalid;
  return lowercaseUuidText(*uuid);
}

}  // namespace

bool acceptablePassword(ByteView password) {
  if (password.empty() || password.size() > kMaxPasswordBytes) return false;
  if (std::find(password.begin(), password.end(), std::uint8_t{0}) != password.end()) return false;
  return base::isValidUtf8(asText(password));
}

Result<MacSystemAccount> MacSystemAccount::current() {
  const auto user = acct::processUser();
  if (user.real == 0 || user.real != user.effective) return CredentialError::unavailable;
  const auto name = acct::userName(user.real);
  if (!name) return CredentialError::unavailable;
  if (acct::findUserRecord(*name) != acct::DirectoryStatus::ok) return CredentialError::unavailable;
  auto guid = soleGuid(*name, CredentialError::unavailable, true);
  if (!guid) return guid.error();
  return MacSystemAccount{user.real, std::move(*guid), *name};
}

Result<void> MacSystemAccount::verify(ByteView password) const {
  if (!acceptablePassword(password)) return CredentialError::invalidMessage;
  const auto stillOurs = [this] {
    const auto now = current();
    if (!now || *now != *this) return false;
    const auto console = acct::consoleUser();
    return console && *console == uid;
  };
  if (!stillOurs()) return CredentialError::invalidIdentity;
  if (acct::verifyPassword(name, asText(password)) != acct::DirectoryStatus::ok) return CredentialError::invalidIdentity;
  if (!stillOurs()) return CredentialError::invalidIdentity;
  return {};
}

Result<std::set<std::string>> MacSystemAccount::unambiguousDisplayNames() const {
  if (acct::findUserRecord(name) != acct::DirectoryStatus::ok) return CredentialError::unavailable;
  auto fullNames = attribute(name, acct::kAttributeFullName);
  if (!fullNames) return fullNames.error();
  std::set<std::string> candidates{name};
  for (const auto& value : *fullNames) {
    if (value.text) candidates.insert(*value.text);
  }
  std::set<std::string> unambiguous;
  for (const auto& candidate : candidates) {
    if (candidate.empty()) continue;
    std::set<std::string> guids;
    for (const auto attributeName : {acct::kAttributeFullName, acct::kAttributeRecordName}) {
      std::vector<std::string> records;
      if (acct::queryUsers(attributeName, candidate, kDisplayNameMatches, records) != acct::DirectoryStatus::ok) {
        return CredentialError::unavailable;
      }
      for (const auto& record : records) {
        auto guid = soleGuid(record, CredentialError::unlockUnavailable, false);
        if (!guid) return guid.error();
        guids.insert(std::move(*guid));
      }
    }
    if (guids == std::set<std::string>{recordID}) unambiguous.insert(candidate);
  }
  return unambiguous;
}

}  // namespace credentials
