// Audit tokens of local-socket peers, from the credentials the kernel keeps for a Unix socket.
//
// Linux records the peer's process id, effective user id and effective group id when the
// connection is made (for a socket pair: the process that created it). The token holds them
// in the words where programs look for them, and the peer's start time in the last word, the
// way a process-version number tells a reused process id from the process that had it before.
//
// A process keeps its id and start time when it runs another program, where the system's
// token would change. So a process could make a socket pair, hand one end to a third process
// and then run a signed program in its place. The token therefore names the recorded process
// only while it still holds the other end of the socket, or nobody does any more (a host may
// close its end of standard input once it has written everything).

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/types.h>

#include "platform/codesign.h"
#include "platform/sim/codesign_process.h"
#include "platform/sim/socket_peers.h"

namespace platform::sim {
namespace {

std::optional<ino_t> peerInode(int fd) {
  auto* facts = snapshotFacts();
  if (!facts) return unixPeerInode(openSocketDiagnostics().get(), fd);
  if (!facts->socketDiagnostics.valid()) facts->socketDiagnostics = openSocketDiagnostics();
  return unixPeerInode(facts->socketDiagnostics.get(), fd);
}

// One check asks this for each of its three streams: the process's descriptors are read once.
bool processHoldsSocket(pid_t pid, ino_t inode) {
  const auto held = rememberedFact(&codesign::FactsSnapshot::Facts::heldSockets, pid, [&] { return socketsHeldBy(pid); });
  return held && std::binary_search(held->begin(), held->end(), inode);
}

}  // namespace
}  // namespace platform::sim

namespace platform::codesign {

AuditTokenWords auditTokenWords(const AuditToken& token) {
  AuditTokenWords words{};
  std::memcpy(words.data(), token.data(), token.size());
  return words;
}

std::optional<AuditToken> localPeerToken(int fd) {
  int domain = 0;
  socklen_t length = sizeof(domain);
  if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0 || length != sizeof(domain) ||
      domain != AF_UNIX) {
    return std::nullopt;
  }
  struct ucred credentials {};
  length = sizeof(credentials);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof(credentials)) {
    return std::nullopt;
  }
  const auto otherEnd = sim::peerInode(fd);
  if (!otherEnd || (*otherEnd != 0 && !sim::processHoldsSocket(credentials.pid, *otherEnd))) return std::nullopt;
  AuditTokenWords words{};
  words[0] = credentials.uid;  // audit user: the session's user, here the same
  words[kTokenEffectiveUserWord] = credentials.uid;
  words[2] = credentials.gid;
  words[3] = credentials.uid;
  words[4] = credentials.gid;
  words[kTokenProcessIdWord] = static_cast<std::uint32_t>(credentials.pid);
  words[6] = 0;
  words[7] = static_cast<std::uint32_t>(sim::processStartTime(credentials.pid).value_or(0));
  AuditToken token{};
  std::memcpy(token.data(), words.data(), token.size());
  return token;
}

}  // namespace platform::codesign
