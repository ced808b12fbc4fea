#include "platform/sim/socket_peers.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/sim/unique_descriptor.h"

namespace platform::sim {

std::optional<ino_t> unixPeerInode(int fd) {
  struct stat own {};
  if (::fstat(fd, &own) != 0 || !S_ISSOCK(own.st_mode)) return std::nullopt;
  UniqueDescriptor diag(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!diag.valid()) return std::nullopt;

  struct {
    nlmsghdr header;
    unix_diag_req request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.request.sdiag_family = AF_UNIX;
  message.request.udiag_states = ~0u;
  message.request.udiag_ino = static_cast<std::uint32_t>(own.st_ino);
  message.request.udiag_show = UDIAG_SHOW_PEER;
  // Any cookie: the socket is named by its inode alone.
  message.request.udiag_cookie[0] = message.request.udiag_cookie[1] = ~0u;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(diag.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
      static_cast<ssize_t>(sizeof message)) {
    return std::nullopt;
  }

  char buffer[8192];
  ssize_t received = 0;
  do {
    received = ::recv(diag.get(), buffer, sizeof buffer, 0);
  } while (received < 0 && errno == EINTR);
  if (received <= 0) return std::nullopt;
  // Records are copied out of the reply, whose bytes need not be aligned for them.
  const auto size = static_cast<std::size_t>(received);
  for (std::size_t offset = 0; offset + sizeof(nlmsghdr) <= size;) {
    nlmsghdr header{};
    std::memcpy(&header, buffer + offset, sizeof header);
    if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY || header.nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)) ||
        offset + header.nlmsg_len > size) {
      return std::nullopt;
    }
    unix_diag_msg about{};
    std::memcpy(&about, buffer + offset + NLMSG_HDRLEN, sizeof about);
    if (about.udiag_ino == own.st_ino) {
      const std::size_t end = offset + header.nlmsg_len;
      for (std::size_t at = offset + NLMSG_LENGTH(sizeof about); at + sizeof(rtattr) <= end;) {
        rtattr attribute{};
        std::memcpy(&attribute, buffer + at, sizeof attribute);
        if (attribute.rta_len < sizeof attribute || at + attribute.rta_len > end) return std::nullopt;
        if (attribute.rta_type == UNIX_DIAG_PEER && attribute.rta_len >= RTA_LENGTH(sizeof(std::uint32_t))) {
          std::uint32_t peer = 0;
          std::memcpy(&peer, buffer + at + RTA_LENGTH(0), sizeof peer);
          return static_cast<ino_t>(peer);
        }
        at += RTA_ALIGN(attribute.rta_len);
      }
      return std::nullopt;
    }
    offset += NLMSG_ALIGN(header.nlmsg_len);
  }
  return std::nullopt;
}

bool processHoldsSocket(pid_t pid, ino_t inode) {
  if (pid <= 0) return false;
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  // Read with the directory's own descriptor, one call per descriptor listed: the caller check
  // asks this for each of its three streams.
  UniqueDescriptor folder(::open(("/proc/" + std::to_string(pid) + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return false;
  alignas(dirent64) char entries[8192];
  for (;;) {
    const ssize_t size = ::getdents64(folder.get(), entries, sizeof entries);
    if (size <= 0) return false;
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      if (entry->d_name[0] == '.') continue;
      // A descriptor closed while the list is read just does not match.
      char target[64];
      const ssize_t length = ::readlinkat(folder.get(), entry->d_name, target, sizeof target);
      if (length > 0 && std::string_view(target, static_cast<std::size_t>(length)) == wanted) return true;
    }
  }
}

}  // namespace platform::sim
