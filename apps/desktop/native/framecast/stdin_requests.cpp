#include "apps/desktop/native/framecast/stdin_requests.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace framecast {
namespace {

constexpr std::int64_t kIdleLimit = 5;
constexpr std::int64_t kUnansweredLimit = 15;

}  // namespace

std::unique_ptr<platform::FdWatch> startRequestReader(int fd, RequestState& requests,
                                                      std::shared_ptr<CaptureLifetime> lifetime,
                                                      std::function<void()> onRequest) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  return platform::watchReadable(platform::globalQueue(), fd, [fd, &requests, lifetime, onRequest, done] {
    if (done->load()) return;
    // Requests are single bytes: whatever has arrived is taken in order, one byte at a time.
    char bytes[512];
    ssize_t n = 0;
    do {
      n = ::read(fd, bytes, sizeof bytes);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      done->store(true);
      lifetime->requestExit(0);
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] != 'f') {
        done->store(true);
        lifetime->requestExit(2);
        return;
      }
      requests.lastRequest.exchange(wallSeconds());
      requests.awaitingFrame.exchange(true);
      onRequest();
    }
  });
}

std::unique_ptr<platform::Timer> startIdleWatchdog(RequestState& requests, std::shared_ptr<CaptureLifetime> lifetime) {
  return platform::scheduleTimer(platform::globalQueue(), platform::seconds(1), true, [&requests, lifetime] {
    const std::int64_t idle = wallSeconds() - requests.lastRequest.load();
    const std::int64_t allowed = requests.awaitingFrame.load() ? kUnansweredLimit : kIdleLimit;
    // Repeated requests are harmless: the first exit code stands.
    if (idle > allowed) lifetime->requestExit(0);
  });
}

}  // namespace framecast
