#pragma once
// At most five password verifications start in any 60 seconds of uptime, counted over every
// session and peer of one server. A refused attempt is not counted.

#include <deque>
#include <functional>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

class CredentialAttemptLimiter {
 public:
  using Uptime = std::function<double()>;
  static constexpr std::size_t kAttempts = 5;
  static constexpr double kWindowSeconds = 60;

  explicit CredentialAttemptLimiter(Uptime uptime);

  // Records one verification, or unavailable when the window is full.
  Result<void> admit();

 private:
  std::deque<double> attempts_;  // oldest first
  Uptime uptime_;
};

}  // namespace credentials
