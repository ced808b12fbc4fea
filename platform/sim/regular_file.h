#pragma once
// Files of the user session that any of its processes may have put in place (the state file,
// the peers' records and counter): opened without following a link and without waiting (a
// FIFO or a device at the path is refused at once, never opened for good), and read whole only
// up to a bound, so a file that is not what it should be costs bounded time and memory.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "platform/sim/unique_descriptor.h"

namespace platform::sim {

struct RegularFile {
  UniqueDescriptor fd;     // valid when a regular file was opened
  struct stat info {};     // of what was opened
  bool refused = false;    // the path names something other than a regular file
};

// Opens `path` with `flags` (O_RDONLY, O_RDWR, with O_CREAT...): no link followed, nothing waited
// on, and the descriptor kept only for a regular file.
RegularFile openRegularFile(const std::string& path, int flags, mode_t mode = 0600);

inline constexpr std::size_t kNoSizeBound = std::numeric_limits<std::size_t>::max();

// The whole file from its start; none when a read fails or it holds more than `limit` bytes.
std::optional<std::string> readBounded(int fd, std::size_t limit);

// Both at once, for a file read and let go. `info`, when given, takes what was read.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit,
                                           struct stat* info = nullptr);

}  // namespace platform::sim
