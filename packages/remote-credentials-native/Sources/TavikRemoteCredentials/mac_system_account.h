#pragma once
// The local account keyward runs as, and the check of a password against it. Every call reads
// the directory afresh. The host role announces this account to the remote controller, checks
// the password the controller sends for it, and only then lets the screen unlocker type it.

#include <cstdint>
#include <set>
#include <string>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

struct MacSystemAccount {
  std::uint32_t uid = 0;
  std::string recordID;  // the local record's GUID, lower-case canonical UUID text
  std::string name;      // the short name, which is also the local record's name

  // The account of the running process: unavailable for root, for differing real and
  // effective user ids, without a user database entry, or without exactly one GUID.
  static Result<MacSystemAccount> current();

  // Returns only when the directory accepted the password for this account's local record and
  // the account was the process's own and the console user both before and after the check.
  // Malformed bytes are invalidMessage; every later failure is invalidIdentity, so a wrong
  // password reads exactly like a changed account.
  Result<void> verify(ByteView password) const;

  // The account's short and full names that no other local user record carries as a full name
  // or record name.
  Result<std::set<std::string>> unambiguousDisplayNames() const;

  bool operator==(const MacSystemAccount&) const = default;
};

// A password as the host role accepts it: 1 to 4096 bytes, no zero byte, valid UTF-8.
bool acceptablePassword(ByteView password);

}  // namespace credentials
