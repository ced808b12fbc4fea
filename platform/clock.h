#pragma once
// Time as the programs see it. Every timer and every reading of time goes through here, so a
// scenario can put the whole process on a virtual clock that tests move with `advance`.

#include <chrono>

namespace platform {

using Duration = std::chrono::nanoseconds;
using MonoTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

constexpr Duration seconds(double s) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
constexpr double toSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

// Monotonic time: for intervals, deadlines and timers.
MonoTime monotonicNow();
// Calendar time: what a program would read as "now" for dates.
WallTime wallNow();
// Blocks the calling thread for `d` on the platform clock. Under the virtual clock the thread
// wakes when the clock has been moved past the deadline.
void sleepFor(Duration d);
// Whether the process runs on the virtual clock.
bool clockIsVirtual();

}  // namespace platform
