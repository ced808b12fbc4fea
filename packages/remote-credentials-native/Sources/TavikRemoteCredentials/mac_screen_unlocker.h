#pragma once
// Types a verified password into this Mac's locked login window and presses its go button, on
// behalf of a remote controller. It acts on the login window process only through
// accessibility (and, to bring up the password field, one Return key press), and before every
// action proves again that it still talks to the same login window process, signed as the
// system's own, showing the same window and field. It reports success only once the console
// session of the account is no longer locked; a field that may hold the password is emptied
// again on the way out.
//
// One unlock at a time, on the main queue; it waits between polls with delayed main-queue
// blocks on the platform clock.

#include <functional>
#include <memory>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/completion.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"

namespace credentials {

inline constexpr const char* kLoginWindowPath = "/System/Library/CoreServices/loginwindow.app/Contents/MacOS/loginwindow";
inline constexpr const char* kLoginWindowBundleId = "com.apple.loginwindow";
inline constexpr const char* kUnlockActivityName = "Tavik remote desktop unlock";

class MacScreenUnlocker {
 public:
  // Whether the unlock may go on; its failure ends the unlock with that very error.
  using CurrentCheck = std::function<Result<void>()>;

  // Completes on the main queue: success once the session is unlocked (or when it was not
  // locked at all: then nothing is typed), otherwise the error that ended it, unchanged.
  void unlock(MacSystemAccount account, SecretBytes password, CurrentCheck current, Completion<void> done);

  bool busy() const { return *busy_; }

 private:
  std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

}  // namespace credentials
