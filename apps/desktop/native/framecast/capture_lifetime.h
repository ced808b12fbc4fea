#pragma once
// How framecast ends. Every request to end goes through here: the first exit code wins, a
// capture stream that runs (or is starting) is stopped properly, and the process ends at the
// latest `shutdownTimeout` after the first request, whatever the stream does. SIGTERM and
// SIGINT request code 0 instead of killing the process.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/runloop.h"
#include "platform/screen_capture.h"

namespace framecast {

class CaptureLifetime : public std::enable_shared_from_this<CaptureLifetime> {
 public:
  // Ends the process at once with the code.
  using ExitHandler = std::function<void(int code)>;

  static std::shared_ptr<CaptureLifetime> create(platform::Duration shutdownTimeout, ExitHandler exitHandler);

  platform::Queue& queue() { return *queue_; }
  bool stopping() const { return stopping_.load(); }

  // Runs on the lifetime queue and returns once the signals are watched.
  void observeTerminationSignals();
  // Asynchronous; any queue.
  void requestExit(int code);
  // On the lifetime queue only.
  void startStream(std::shared_ptr<platform::screen_capture::Stream> stream);

 private:
  CaptureLifetime(platform::Duration shutdownTimeout, ExitHandler exitHandler);
  void stopStream();
  void finishExit();

  std::shared_ptr<platform::Queue> queue_;
  const platform::Duration shutdownTimeout_;
  const ExitHandler exitHandler_;
  std::atomic<bool> stopping_{false};
  // Touched on the lifetime queue only.
  std::shared_ptr<platform::screen_capture::Stream> stream_;
  std::unique_ptr<platform::Timer> deadline_;
  std::vector<std::unique_ptr<platform::SignalWatch>> signals_;
  bool starting_ = false;
  bool stopSent_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace framecast
