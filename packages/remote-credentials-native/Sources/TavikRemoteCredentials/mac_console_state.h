#pragma once
// Whether the console session of an account is locked, read only after proving that the
// account is the current user and the console user with a logged-in session on the console;
// and a process named so that the reuse of its id is noticed.

#include <cstdint>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/applications.h"

namespace credentials {

struct MacConsoleState {
  bool locked = false;

  // MacSystemAccount::current()'s failure passes through; any other disagreement is
  // invalidIdentity.
  static Result<MacConsoleState> read(const MacSystemAccount& account);
};

struct MacUnlockProcessIdentity {
  platform::ProcessId pid = 0;
  std::uint32_t uid = 0;
  std::uint64_t seconds = 0;
  std::uint64_t microseconds = 0;

  // invalidIdentity when the process is gone, runs as another user or has no start time.
  static Result<MacUnlockProcessIdentity> read(platform::ProcessId pid, std::uint32_t uid);

  bool operator==(const MacUnlockProcessIdentity&) const = default;
};

}  // namespace credentials
