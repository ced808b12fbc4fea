#include <atomic>
#include <memory>
#include <mutex>

#include "platform/runloop.h"
#include "platform/sim/queues.h"

namespace platform {
namespace {

// Shared between the timer handle and its pending fires, so a fire that is already queued
// when the timer is cancelled does nothing.
struct TimerState : std::enable_shared_from_this<TimerState> {
  Duration interval{};
  bool repeats = false;
  Block block;
  sim::Poster poster;
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::uint64_t pendingId = 0;

  void arm(MonoTime deadline) {
    std::weak_ptr<TimerState> weak = shared_from_this();
    auto fire = [weak, deadline](Block tick) {
      auto self = weak.lock();
      if (!self || self->cancelled) return;
      // The next fire is counted from this one's deadline, so a repeating timer keeps its
      // rhythm however long its block runs.
      if (self->repeats) self->arm(deadline + self->interval);
      self->poster(std::move(tick));
    };
    auto tick = [weak] {
      auto self = weak.lock();
      if (self && !self->cancelled) self->block();
    };
    std::lock_guard lock(mutex);
    if (cancelled) return;
    pendingId = sim::Scheduler::instance().schedule(deadline, std::move(fire), std::move(tick));
  }

  void cancel() {
    cancelled = true;
    std::lock_guard lock(mutex);
    sim::Scheduler::instance().cancel(pendingId);
  }
};

class TimerHandle final : public Timer {
 public:
  explicit TimerHandle(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}
  ~TimerHandle() override { state_->cancel(); }
  void cancel() override { state_->cancel(); }

 private:
  std::shared_ptr<TimerState> state_;
};

}  // namespace

std::unique_ptr<Timer> scheduleTimer(Queue& queue, Duration interval, bool repeats, Block block) {
  auto state = std::make_shared<TimerState>();
  // A repeating timer with no interval would fire without end at one instant.
  state->interval = repeats ? std::max(interval, Duration(std::chrono::milliseconds(1))) : interval;
  state->repeats = repeats;
  state->block = std::move(block);
  state->poster = sim::implOf(queue).poster();
  state->arm(sim::Scheduler::instance().now() + state->interval);
  return std::make_unique<TimerHandle>(std::move(state));
}

}  // namespace platform
