#pragma once
// Asking another process of the same user session, and answering it: one request and one answer
// per connection, over a Unix socket in the peers' folder (mode 0700, so only the session's user
// reaches it; each end also checks the other's user with the kernel's credentials).
//
// The answering side is one thread blocked in accept: a program at rest is never woken by it.
// Requests and answers are bounded in size; a reader waits for an answer at most its timeout,
// so a dead or hung peer costs it a bounded wait, never a hang.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/json.h"
#include "platform/applications.h"

namespace platform::sim {

struct PeerAnswer {
  base::Json header;  // what the answer says
  std::string bytes;  // what it carries besides, such as pixels; often empty
};

// The largest request a peer reads, and the largest parts of an answer a reader takes.
inline constexpr std::size_t kMaxPeerRequest = 64 * 1024;
inline constexpr std::size_t kMaxPeerAnswerHeader = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxPeerAnswerBytes = 64 * 1024 * 1024;

// Answers requests at `<folder>/<name>` from now until the process ends, each on the listening
// thread, by `handler` (which must not throw across it). False when the socket cannot be made.
using PeerHandler = std::function<PeerAnswer(const base::Json& request)>;
bool servePeers(const std::string& folder, const std::string& name, PeerHandler handler);

// Asks the process `pid`, which answers at `<folder>/<name>`: none when it cannot be reached, is
// not `pid` or not of this user, or gives no whole answer within `timeoutSeconds`.
std::optional<PeerAnswer> askPeer(const std::string& folder, const std::string& name, ProcessId pid,
                                  const base::Json& request, double timeoutSeconds);

}  // namespace platform::sim
