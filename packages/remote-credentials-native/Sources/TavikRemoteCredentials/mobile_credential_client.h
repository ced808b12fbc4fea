#pragma once
// The viewer role of keyward: supplying the password of a remote Mac. Not built yet: every one
// of its operations answers unavailable, so the host application sees the error of a
// credential that cannot be had, and the request protocol already routes and checks its
// requests.

#include <filesystem>
#include <string>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

class MobileCredentialClient {
 public:
  explicit MobileCredentialClient(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Every viewer operation, until the role is built.
  Result<void> unavailableOperation() const { return CredentialError::unavailable; }
  // Nothing is held yet, so there is nothing to forget.
  void reset() {}

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

}  // namespace credentials
