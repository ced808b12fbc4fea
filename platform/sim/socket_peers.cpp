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

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/unique_descriptor.h"

namespace platform::sim {

UniqueDescriptor openSocketDiagnostics() {
  return UniqueDescriptor(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
}

std::optional<ino_t> unixPeerInode(int diagnostics, int fd) {
  struct stat own {};
  if (::fstat(fd, &own) != 0 || !S_ISSOCK(own.st_mode)) return std::nullopt;
  // Each question gets a number of its own, and only the reply carrying it answers it: one
  // diagnostics socket serves several questions in turn.
  thread_local std::uint32_t lastSequence = 0;
  const std::uint32_t sequence = ++lastSequence;

  struct {
    nlmsghdr header;
    unix_diag_req request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.header.nlmsg_seq = sequence;
  message.request.sdiag_family = AF_UNIX;
  message.request.udiag_states = ~0u;
  message.request.udiag_ino = static_cast<std::uint32_t>(own.st_ino);
  message.request.udiag_show = UDIAG_SHOW_PEER;
  // Any cookie: the socket is named by its inode alone.
  message.request.udiag_cookie[0] = message.request.udiag_cookie[1] = ~0u;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(diagnostics, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
      static_cast<ssize_t>(sizeof message)) {
    return std::nullopt;
  }

  // A reply to an earlier question that was never read is passed over.
  char buffer[8192];
  ssize_t received = 0;
  for (;;) {
    do {
      received = ::recv(diagnostics, buffer, sizeof buffer, 0);
    } while (received < 0 && errno == EINTR);
    if (received < static_cast<ssize_t>(sizeof(nlmsghdr))) return std::nullopt;
    nlmsghdr first{};
    std::memcpy(&first, buffer, sizeof first);
    if (first.nlmsg_seq == sequence) break;
  }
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

std::optional<std::vector<ino_t>> socketsHeldBy(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  // Read with the directory's own descriptor, one call per descriptor listed.
  UniqueDescriptor folder(::open(("/proc/" + std::to_string(pid) + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return std::nullopt;
  constexpr std::string_view kPrefix = "socket:[";
  std::vector<ino_t> held;
  alignas(dirent64) char entries[8192];
  for (;;) {
    const ssize_t size = ::getdents64(folder.get(), entries, sizeof entries);
    if (size < 0) return std::nullopt;
    if (size == 0) break;
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      if (entry->d_name[0] == '.') continue;
      // A descriptor closed while the list is read is just not there.
      char target[64];
      const ssize_t length = ::readlinkat(folder.get(), entry->d_name, target, sizeof target);
      if (length <= 0) continue;
      std::string_view link(target, static_cast<std::size_t>(length));
      if (!link.starts_with(kPrefix) || !link.ends_with(']')) continue;
      link.remove_prefix(kPrefix.size());
      link.remove_suffix(1);
      ino_t inode = 0;
      const auto [end, ec] = std::from_chars(link.data(), link.data() + link.size(), inode);
      if (ec == std::errc() && end == link.data() + link.size()) held.push_back(inode);
    }
  }
  std::sort(held.begin(), held.end());
  return held;
}

}  // namespace platform::sim
