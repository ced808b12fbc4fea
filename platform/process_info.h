#pragma once
// What the kernel tells about a process: the user it runs as and the moment it started, which
// together with its id name it in a way that survives the reuse of the id.

#include <cstdint>
#include <optional>

#include "platform/applications.h"

namespace platform {

struct ProcessInfo {
  std::uint32_t uid = 0;
  std::uint64_t startSeconds = 0;       // since 1970
  std::uint64_t startMicroseconds = 0;  // within the second
};

// None when no process has that id.
std::optional<ProcessInfo> processInfo(ProcessId pid);

}  // namespace platform
