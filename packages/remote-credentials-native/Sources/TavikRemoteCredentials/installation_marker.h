#pragma once
// The stable identifier of one installation: a random UUID kept in the file "installation-id"
// of a directory the caller owns, created exactly once even when processes race for it.

#include <filesystem>

#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials {

inline constexpr const char* kInstallationMarkerName = "installation-id";
inline constexpr const char* kInstallationMarkerTemporaryPrefix = ".installation-id-";
inline constexpr std::size_t kInstallationMarkerSize = 36;

// The identifier kept in `directory`, creating the directory (0700) and the marker when
// missing. A marker that is not a regular file of this user holding exactly the 36-byte
// lower-case UUID text is never repaired: every call fails with unavailable until it is removed.
Result<base::Uuid> loadOrCreateInstallationMarker(const std::filesystem::path& directory);

}  // namespace credentials
