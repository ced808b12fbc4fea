#pragma once
// The watcher of the next left-mouse release: armed with a token, it reports the first
// release anywhere (in another application through a global monitor, in this one's own
// windows through a local monitor) once, and disarms itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/event_monitors.h"

namespace dropwatch {

// What the watcher tells the host.
struct ReleaseSink {
  std::function<void(std::int64_t token)> mouseUp;
  // Neither monitor could be installed for this arming.
  std::function<void(std::int64_t token)> unavailable;
};

// Main thread only. Made through create(), since the monitors' handlers hold it weakly.
class ReleaseListener : public std::enable_shared_from_this<ReleaseListener> {
 public:
  static std::shared_ptr<ReleaseListener> create(ReleaseSink sink);

  // Drops an earlier arming without a report, then watches for `token`. With only one of the
  // two monitors installed it watches with that one.
  void arm(std::int64_t token);
  // Removes the monitors; nothing is reported.
  void disarm();

 private:
  explicit ReleaseListener(ReleaseSink sink) : sink_(std::move(sink)) {}
  void released();

  ReleaseSink sink_;
  std::unique_ptr<platform::app::EventMonitor> globalMonitor_;
  std::unique_ptr<platform::app::EventMonitor> localMonitor_;
  std::optional<std::int64_t> armedToken_;
};

}  // namespace dropwatch
