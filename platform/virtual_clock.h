#pragma once
// For unit tests of timed logic: the process on virtual time, moved by the test itself, with no
// child process and no scenario. The test's own thread plays the main thread: moving the clock
// runs the main queue's blocks on it, in order, as each deadline is reached.

#include <chrono>

#include "platform/clock.h"

namespace platform {

class VirtualClock {
 public:
  // 2026-01-01T00:00:00Z, where a scenario's virtual clock also starts by default.
  static constexpr WallTime kDefaultStart{std::chrono::seconds(1767225600)};

  // Puts the process on the virtual clock, calendar time reading `start`.
  explicit VirtualClock(WallTime start = kDefaultStart);
  // Forgets the blocks and timer fires still pending and returns the process to real time, so
  // that one test's leftovers never run in the next.
  ~VirtualClock();
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  // Moves the clock by `d` in steps, to each deadline on the way in order. At every step, the
  // main queue's blocks run on the calling thread until it is empty, and the other queues are
  // waited for until they are idle. Returns false when they were not idle within a generous
  // safety limit of real time at some step. `advance(Duration::zero())` runs what is due now.
  bool advance(Duration d);
};

}  // namespace platform
