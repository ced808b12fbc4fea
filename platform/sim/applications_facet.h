#pragma once
// The applications facet: running applications, the frontmost one, and how each answers a
// request to come to the front (at once, after a delay on the platform clock, or never).
// Activation by programs is durable, so the next process finds the same application in front.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/sim/desktop.h"

namespace platform::sim {

struct SimApplication {
  RunningApplication app;
  // Seconds until an activation request takes effect; none: the application refuses it.
  std::optional<double> activationDelay = 0.0;
};

class ApplicationsFacet final : public Facet {
 public:
  std::string_view name() const override { return "applications"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  void restore(const base::Json& saved) override;
  base::Json save() const override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  std::vector<RunningApplication> all() const;
  // This process as the others list it.
  RunningApplication self() const { return selfApplication(); }
  // The front as this process last read or made it, without settling a pending activation.
  std::optional<ProcessId> frontmostAsLastSeen() const { return frontmost_; }
  std::optional<RunningApplication> find(ProcessId pid) const;
  // The same question as find, without copying the answer: asked on every accessibility call.
  bool isRunning(ProcessId pid) const;
  std::optional<RunningApplication> frontmost();
  std::optional<ProcessId> frontmostPid();
  // Whether `pid` is the frontmost application, answered without the world lock from what the
  // last change under the lock left; none when only the lock can tell (an activation is on its
  // way and may be due by now, or a process other than this one is asked about).
  std::optional<bool> isFrontmostWithoutLock(ProcessId pid) const;

  // A request from a program to bring `pid` to the front, judged by the application's own
  // activation behaviour. Returns whether the request was accepted (not whether it is done).
  bool requestActivation(ProcessId pid, std::string_view how);
  // The user brought `pid` to the front (a click on its window): no application refuses that.
  void bringToFront(ProcessId pid, std::string_view how);

 private:
  std::optional<std::string> apply(const base::Json& section);
  RunningApplication selfApplication() const;
  void settlePending();
  void changeFrontmost(std::optional<ProcessId> pid, std::string_view how);
  // Tells the workspace's observers which application became active.
  void announceActivation();
  // Called under the lock after every change of the front or of a pending activation.
  void noteFront();

  // Each process holds its own desktop, and the programs start others only through exec.
  const ProcessId self_ = static_cast<ProcessId>(::getpid());
  std::vector<SimApplication> running_;
  std::optional<ProcessId> frontmost_;
  struct Pending {
    ProcessId pid;
    MonoTime due;
  };
  std::optional<Pending> pending_;
  bool changedByPrograms_ = false;
  static constexpr std::int64_t kAskUnderLock = INT64_MIN;
  static constexpr std::int64_t kNoFront = INT64_MIN + 1;
  std::atomic<std::int64_t> shownFront_{kAskUnderLock};
};

}  // namespace platform::sim
