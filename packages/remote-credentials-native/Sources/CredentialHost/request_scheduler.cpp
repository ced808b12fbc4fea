#include "packages/remote-credentials-native/Sources/CredentialHost/request_scheduler.h"

#include "platform/runloop.h"

namespace credentials {

RequestScheduler::RequestScheduler(LineQueue& lines, Process process, ReplyWriter& replies, std::function<void()> ended)
    : lines_(lines), process_(std::move(process)), replies_(replies), ended_(std::move(ended)) {}

void RequestScheduler::pump() {
  while (!inlineBusy_ && !finished_) {
    auto line = lines_.take();
    if (!line) {
      if (!lines_.drained()) return;
      finished_ = true;
      running_.clear();
      return ended_();
    }
    schedule(*line);
  }
}

void RequestScheduler::schedule(const std::string& line) {
  if (!isConcurrentRequest(line)) {
    inlineBusy_ = true;
    // The next line is taken from a fresh turn of the main queue, not from inside the reply.
    return process_(line, [this] {
      inlineBusy_ = false;
      platform::mainQueue().async([this] { pump(); });
    });
  }
  if (running_.size() >= kMaxConcurrentRequests) {
    // Neither the caller nor the id's length is checked for this refusal.
    const auto json = base::parseJson(line);
    std::string id;
    if (json && json->is_object()) {
      const auto member = json->find("id");
      if (member != json->end() && member->is_string()) id = member->get<std::string>();
    }
    return replies_.writeError(id, CredentialError::unavailable);
  }
  const std::uint64_t request = nextRequest_++;
  running_.insert(request);
  process_(line, [this, request] { running_.erase(request); });
}

}  // namespace credentials
