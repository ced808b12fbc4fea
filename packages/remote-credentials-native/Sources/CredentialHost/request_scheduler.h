#pragma once
// Takes request lines from the line queue on the main queue and schedules each: a request for
// a concurrent method starts at once beside the others (at most eight; a ninth is refused with
// "CREDENTIAL_UNAVAILABLE" on the spot), every other line waits for the one before it. Once
// input has ended and every line has been taken, `ended` runs; requests still running are
// abandoned, not awaited.

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "packages/remote-credentials-native/Sources/CredentialHost/credential_pipe_input.h"
#include "packages/remote-credentials-native/Sources/CredentialHost/request_protocol.h"

namespace credentials {

inline constexpr std::size_t kMaxConcurrentRequests = 8;

class RequestScheduler {
 public:
  // Handles one line and calls its second argument once the reply is written.
  using Process = std::function<void(std::string_view, std::function<void()>)>;

  RequestScheduler(LineQueue& lines, Process process, ReplyWriter& replies, std::function<void()> ended);

  // Main queue: takes what it may from the queue.
  void pump();

 private:
  void schedule(const std::string& line);

  LineQueue& lines_;
  Process process_;
  ReplyWriter& replies_;
  std::function<void()> ended_;
  bool inlineBusy_ = false;
  bool finished_ = false;
  std::set<std::uint64_t> running_;
  std::uint64_t nextRequest_ = 0;
};

}  // namespace credentials
