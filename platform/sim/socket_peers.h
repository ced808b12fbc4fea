#pragma once
// Who holds the other end of a Unix socket, as the kernel's socket diagnostics tell it.

#include <sys/types.h>

#include <optional>

namespace platform::sim {

// The inode of the socket connected to the Unix socket `fd`, 0 once every holder of that socket
// has closed it; none when `fd` is no connected Unix socket or the kernel does not say.
std::optional<ino_t> unixPeerInode(int fd);

// Whether the process has a descriptor open on the socket with this inode. False too when its
// descriptors cannot be read (it has gone, or belongs to someone else).
bool processHoldsSocket(pid_t pid, ino_t inode);

}  // namespace platform::sim
