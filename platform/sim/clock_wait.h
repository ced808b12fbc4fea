#pragma once
// Waiting for something that may also end at a deadline on the platform clock: the wait of a
// device transfer with a time-out, or of a thread's bounded run-loop slice.

#include <chrono>
#include <condition_variable>

#include "platform/sim/scheduler.h"

namespace platform::sim {

// Waits on `cv` until `done()` or until the platform clock reaches `deadline`
// (MonoTime::max(): no deadline). Under the virtual clock the deadline is announced, so that
// `advance` stops there and sees the waiter, and auto-advance moves the clock to it. Returns
// done().
template <class Lock, class Done>
bool waitOnClock(std::condition_variable_any& cv, Lock& lock, MonoTime deadline, Done done) {
  auto& scheduler = Scheduler::instance();
  if (deadline == MonoTime::max()) {
    cv.wait(lock, done);
    return true;
  }
  if (!scheduler.isVirtual()) return cv.wait_until(lock, deadline, done);
  const auto sleeper = scheduler.addSleeper(deadline);
  while (!done() && scheduler.now() < deadline) {
    lock.unlock();
    const bool moved = scheduler.autoAdvanceTo(deadline);
    lock.lock();
    // The virtual clock moves without telling this wait: look again soon.
    if (!moved && !done()) cv.wait_for(lock, std::chrono::milliseconds(1));
  }
  scheduler.removeSleeper(sleeper);
  return done();
}

}  // namespace platform::sim
