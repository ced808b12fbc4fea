#pragma once
// The publishing steps of the installation marker, open to tests so that a file system
// without hard links can be stood in for.

#include <filesystem>

#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"

namespace credentials::marker_detail {

// Signature of link(2).
using LinkFunction = int (*)(const char* from, const char* to);

// Moves `from` to `to` only when `to` does not exist: true when moved, false when `to` was
// there already; unavailable for any other failure.
Result<bool> publishExclusiveMarker(const std::filesystem::path& from, const std::filesystem::path& to);

// loadOrCreateInstallationMarker with the hard link made through `link`.
Result<base::Uuid> loadOrCreate(const std::filesystem::path& directory, LinkFunction link);

}  // namespace credentials::marker_detail
