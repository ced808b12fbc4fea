#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_attempt_limiter.h"

namespace credentials {

CredentialAttemptLimiter::CredentialAttemptLimiter(Uptime uptime) : uptime_(std::move(uptime)) {}

Result<void> CredentialAttemptLimiter::admit() {
  const double now = uptime_();
  std::erase_if(attempts_, [&](double t) { return now - t >= kWindowSeconds; });
  if (attempts_.size() >= kAttempts) return CredentialError::unavailable;
  attempts_.push_back(now);
  return {};
}

}  // namespace credentials
