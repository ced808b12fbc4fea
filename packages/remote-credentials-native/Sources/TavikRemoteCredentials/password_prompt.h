#pragma once
// How the viewer asks the local user for the remote account's password. The library names
// only this seam; the program hands the viewer a maker of its own panel, so the library links
// no drawing. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_labels.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

struct EnteredPassword {
  SecretBytes password;
  bool remember = true;
};

// A prompt reports the password, or a cancellation, exactly once.
class PasswordPrompt {
 public:
  using Completion = std::function<void(Result<EnteredPassword>)>;
  virtual ~PasswordPrompt() = default;
  // Shows the prompt, in the dark appearance exactly for "dark".
  virtual void present(std::string_view theme) = 0;
  // Ends an open prompt as a cancellation.
  virtual void cancel() = 0;
};

// Makes a prompt for `account`, shown nowhere yet; none when it cannot be shown.
using PasswordPromptMaker = std::function<std::shared_ptr<PasswordPrompt>(
    CredentialLabels labels, std::string account, bool saveRequired, PasswordPrompt::Completion completion)>;

}  // namespace credentials
