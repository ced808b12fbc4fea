// Peer requests: see peer_channel.h. Each message is a length (four bytes, least significant
// first) and that many bytes; a request is one message of JSON, an answer two messages, its
// JSON and its bytes.

#include "platform/sim/peer_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/sim/unique_descriptor.h"

namespace platform::sim {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

// How long the answering side waits for a request to arrive whole, and for a reader to take its
// answer: a reader that connects and stalls holds the other readers up no longer.
constexpr auto kServeWait = std::chrono::seconds(2);

Deadline after(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// Waits until `fd` is ready for `events`, at most until the deadline.
bool ready(int fd, short events, Deadline deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count() + 1, 60'000)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool sendAll(int fd, const char* data, std::size_t size, Deadline deadline) {
  std::size_t done = 0;
  while (done < size) {
    const auto n = ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ready(fd, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

bool receiveAll(int fd, char* data, std::size_t size, Deadline deadline) {
  std::size_t done = 0;
  while (done < size) {
    const auto n = ::recv(fd, data + done, size - done, MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ready(fd, POLLIN, deadline)) continue;
    return false;  // closed, failed or out of time
  }
  return true;
}

bool sendMessage(int fd, const std::string& bytes, Deadline deadline) {
  const auto size = static_cast<std::uint32_t>(bytes.size());
  const char length[4] = {static_cast<char>(size & 0xff), static_cast<char>((size >> 8) & 0xff),
                          static_cast<char>((size >> 16) & 0xff), static_cast<char>((size >> 24) & 0xff)};
  return sendAll(fd, length, sizeof length, deadline) && sendAll(fd, bytes.data(), bytes.size(), deadline);
}

std::optional<std::string> receiveMessage(int fd, std::size_t limit, Deadline deadline) {
  unsigned char length[4];
  if (!receiveAll(fd, reinterpret_cast<char*>(length), sizeof length, deadline)) return std::nullopt;
  const std::size_t size = length[0] | (length[1] << 8) | (length[2] << 16) | (static_cast<std::size_t>(length[3]) << 24);
  if (size > limit) return std::nullopt;
  std::string bytes(size, '\0');
  if (!receiveAll(fd, bytes.data(), size, deadline)) return std::nullopt;
  return bytes;
}

std::optional<ucred> credentialsOf(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return std::nullopt;
  return cred;
}

// The socket's address: its path when it fits, else a path through the folder's open descriptor,
// which any folder's depth fits. `folderFd` keeps that descriptor open while the address is used.
std::optional<sockaddr_un> addressOf(const std::string& folder, const std::string& name, UniqueDescriptor& folderFd) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = folder + "/" + name;
  if (path.size() >= sizeof address.sun_path) {
    folderFd = UniqueDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return std::nullopt;
    path = "/proc/self/fd/" + std::to_string(folderFd.get()) + "/" + name;
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

void serveOne(int fd, const PeerHandler& handler) {
  const auto cred = credentialsOf(fd);
  if (!cred || cred->uid != ::geteuid()) return;  // only the session's own user
  const auto request = receiveMessage(fd, kMaxPeerRequest, std::chrono::steady_clock::now() + kServeWait);
  if (!request) return;
  const auto json = base::parseJsonObject(*request);
  PeerAnswer answer;
  if (!json) {
    answer.header = {{"error", "not a request"}};
  } else {
    try {
      answer = handler(*json);
    } catch (const std::exception& e) {
      answer = {{{"error", e.what()}}, {}};
    }
  }
  const auto header = base::writeJson(answer.header, {.sortKeys = false, .escapeSlash = false});
  if (!header) return;
  const Deadline deadline = std::chrono::steady_clock::now() + kServeWait;
  if (sendMessage(fd, *header, deadline)) sendMessage(fd, answer.bytes, deadline);
}

}  // namespace

bool servePeers(const std::string& folder, const std::string& name, PeerHandler handler) {
  UniqueDescriptor folderFd;
  const auto address = addressOf(folder, name, folderFd);
  if (!address) return false;
  UniqueDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener.valid()) return false;
  ::unlink((folder + "/" + name).c_str());  // a socket left by a process that had this id
  if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(listener.get(), 16) != 0) {
    return false;
  }
  // Blocked in accept until a reader comes: no wake-up while nobody asks. It lives as long as
  // the process, as the desktop it answers for does.
  std::thread([fd = std::move(listener), handler = std::move(handler)] {
    for (;;) {
      UniqueDescriptor connection(::accept4(fd.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (connection.valid()) {
        serveOne(connection.get(), handler);
      } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // out of descriptors: let some close
      } else if (errno != EINTR && errno != ECONNABORTED) {
        return;
      }
    }
  }).detach();
  return true;
}

std::optional<PeerAnswer> askPeer(const std::string& folder, const std::string& name, ProcessId pid,
                                  const base::Json& request, double timeoutSeconds) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const Deadline deadline = after(timeoutSeconds);
  UniqueDescriptor folderFd;
  const auto address = addressOf(folder, name, folderFd);
  if (!address) return std::nullopt;
  UniqueDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return std::nullopt;
  // A peer whose backlog is full makes connect wait: at most the timeout.
  const auto micros = static_cast<long long>(timeoutSeconds * 1e6);
  const timeval limit{static_cast<time_t>(micros / 1'000'000), static_cast<suseconds_t>(micros % 1'000'000)};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return std::nullopt;
  const auto cred = credentialsOf(fd.get());
  if (!cred || cred->uid != ::geteuid() || static_cast<ProcessId>(cred->pid) != pid) return std::nullopt;
  const auto text = base::writeJson(request, {.sortKeys = false, .escapeSlash = false});
  if (!text || text->size() > kMaxPeerRequest || !sendMessage(fd.get(), *text, deadline)) return std::nullopt;
  const auto header = receiveMessage(fd.get(), kMaxPeerAnswerHeader, deadline);
  if (!header) return std::nullopt;
  auto json = base::parseJsonObject(*header);
  auto bytes = receiveMessage(fd.get(), kMaxPeerAnswerBytes, deadline);
  if (!json || !bytes) return std::nullopt;
  return PeerAnswer{std::move(*json), std::move(*bytes)};
}

}  // namespace platform::sim
