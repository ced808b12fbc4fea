#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_console_state.h"

#include "platform/accounts.h"
#include "platform/process_info.h"
#include "platform/session.h"

namespace credentials {
namespace {

bool isTrue(const base::Json& dictionary, std::string_view key) {
  const auto it = dictionary.find(key);
  return it != dictionary.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

Result<MacConsoleState> MacConsoleState::read(const MacSystemAccount& account) {
  auto current = MacSystemAccount::current();
  if (!current) return current.error();
  if (*current != account) return CredentialError::invalidIdentity;
  const auto console = platform::accounts::consoleUser();
  if (!console || *console != account.uid) return CredentialError::invalidIdentity;
  const auto dictionary = platform::session::copyCurrentDictionary();
  if (!dictionary || !dictionary->is_object()) return CredentialError::invalidIdentity;
  const auto user = dictionary->find(platform::session::kUserIdKey);
  if (user == dictionary->end() || !user->is_number()) return CredentialError::invalidIdentity;
  // The window server's number read as an unsigned 32-bit value.
  const auto uid = user->is_number_float() ? static_cast<std::uint32_t>(static_cast<std::int64_t>(user->get<double>()))
                                           : static_cast<std::uint32_t>(user->get<std::int64_t>());
  if (uid != account.uid) return CredentialError::invalidIdentity;
  if (!isTrue(*dictionary, platform::session::kOnConsoleKey)) return CredentialError::invalidIdentity;
  if (!isTrue(*dictionary, platform::session::kLoginDoneKey)) return CredentialError::invalidIdentity;
  return MacConsoleState{isTrue(*dictionary, platform::session::kScreenIsLockedKey)};
}

Result<MacUnlockProcessIdentity> MacUnlockProcessIdentity::read(platform::ProcessId pid, std::uint32_t uid) {
  const auto info = platform::processInfo(pid);
  if (!info || info->uid != uid || info->startSeconds == 0) return CredentialError::invalidIdentity;
  return MacUnlockProcessIdentity{pid, uid, info->startSeconds, info->startMicroseconds};
}

}  // namespace credentials
