#pragma once
// Who holds the other end of a Unix socket, as the kernel's socket diagnostics tell it.

#include <sys/types.h>

#include <optional>
#include <vector>

#include "platform/sim/unique_descriptor.h"

namespace platform::sim {

// A socket for asking the kernel's socket diagnostics; one serves any number of questions.
// Not valid when the kernel refuses one.
UniqueDescriptor openSocketDiagnostics();

// The inode of the socket connected to the Unix socket `fd`, asked through `diagnostics`; 0 once
// every holder of that socket has closed it; none when `fd` is no connected Unix socket or the
// kernel does not say.
std::optional<ino_t> unixPeerInode(int diagnostics, int fd);

// The inodes of the sockets the process has descriptors open on, in ascending order; none when
// its descriptors cannot be read (it has gone, or belongs to someone else).
std::optional<std::vector<ino_t>> socketsHeldBy(pid_t pid);

}  // namespace platform::sim
