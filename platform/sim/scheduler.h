#pragma once
// The process's clock and everything that waits on it: delayed blocks, timers and sleeping
// threads. Under the virtual clock nothing moves until `advance` (or, with auto-advance, a
// thread that waits on the clock) moves it; the scheduler also knows when the process is idle,
// which `sync` and `advance` need.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/clock.h"
#include "platform/runloop.h"

namespace platform::sim {

// Where a due block goes: posts it to its queue (which may be gone by then).
using Poster = std::function<void(Block)>;

class Scheduler {
 public:
  static Scheduler& instance();

  MonoTime now();
  WallTime wallNow();
  bool isVirtual();
  // Switches to the virtual clock starting at `start`. With autoAdvance a thread that waits
  // on the clock moves it to its own deadline instead of waiting for `advance`.
  void useVirtualClock(WallTime start, bool autoAdvance);
  // Back to real time; a thread still waiting on the virtual clock wakes at once.
  void useRealClock();
  // Forgets every delayed block and timer fire not yet due, without running it.
  void discardPending();

  std::uint64_t schedule(MonoTime deadline, Poster poster, Block block);
  void cancel(std::uint64_t id);

  // Blocks the calling thread until the clock reaches `deadline`.
  void sleepUntil(MonoTime deadline);
  // For waits that also wake on other things (the main run loop): announce the deadline so
  // that `advance` stops there, and withdraw it afterwards.
  std::multiset<MonoTime>::iterator addSleeper(MonoTime deadline);
  void removeSleeper(std::multiset<MonoTime>::iterator it);
  // With auto-advance on, moves the clock to `t` at once (firing what falls due on the way).
  // Returns false, without moving it, when auto-advance is off or while a block that fell due
  // is still being posted to its queue.
  bool autoAdvanceTo(MonoTime t);
  // The earliest pending timer deadline, or MonoTime::max().
  MonoTime nextTimerDeadline();
  // How many delayed blocks and timer fires the clock has posted so far: each one wakes the
  // process.
  std::uint64_t firedCount();

  // Virtual clock only: moves time forward by `d`, firing timers and waking sleepers in order,
  // letting the process settle after each step. Returns false when the process did not settle
  // within `settleLimit` of real time at some step.
  bool advance(Duration d, std::chrono::milliseconds settleLimit);
  // The same, with the step's settling left to `settle` (which says whether it did), for a
  // caller that must take part in it, such as a test whose thread runs the main queue.
  bool advance(Duration d, const std::function<bool()>& settle);

  // Waits (real time) until some thread waits on the clock. A test that moves the clock by
  // exactly a pause must know the pause has begun.
  bool waitForClockWaiter(std::chrono::milliseconds limit);

  // The main thread between its blocks. While it waits for work until a deadline the clock
  // has passed, it has yet to notice; once a bounded run of the main queue has ended by the
  // clock, the code that called it runs outside any block. Both count as busy (until the
  // thread next waits for work), so that `advance` does not call the process settled before
  // that code has run.
  void mainThreadWaitsUntil(MonoTime deadline);
  void mainThreadStopsWaiting();
  void mainThreadResumedByClock();

  // Idle bookkeeping: blocks posted and not finished, and how many of those wait on the clock.
  void blockPosted(int count = 1);
  void blockFinished(int count = 1);
  bool isIdle();
  // Descriptors watched for input. Input (or its end) waiting in one that its watch has not yet
  // handed to its handler keeps the process busy, so `sync` and `advance` wait for a line a
  // reader is about to take, not only for the blocks already posted. The probe answers whether
  // such input waits; it is called from any thread and must not call the scheduler.
  using InputProbe = std::function<bool()>;
  std::uint64_t addInputProbe(InputProbe probe);
  void removeInputProbe(std::uint64_t id);
  // Waits (real time) until the process is idle for a few consecutive checks.
  bool waitIdle(std::chrono::milliseconds limit);

  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

 private:
  Scheduler();
  struct Entry {
    Poster poster;
    Block block;
  };
  void timerThreadMain();
  // With mutex_ held: posts every entry due at now_ and returns how many.
  int fireDueLocked(std::unique_lock<std::mutex>& lock);
  void moveVirtualTo(MonoTime t, std::unique_lock<std::mutex>& lock);
  // With mutex_ held: whether the timer thread has something to do now, and its wake-up.
  bool timerHasWorkLocked() const;
  void wakeTimerLocked();

  std::mutex mutex_;
  std::condition_variable changed_;
  // The timer thread's own: it is woken only when it has work (wakeTimerLocked).
  std::condition_variable timerWake_;
  bool virtual_ = false;
  bool autoAdvance_ = false;
  MonoTime virtualNow_{};
  WallTime virtualWallStart_{};
  MonoTime virtualMonoStart_{};
  std::uint64_t nextId_ = 1;
  std::multimap<MonoTime, std::uint64_t> deadlines_;
  std::map<std::uint64_t, std::pair<MonoTime, Entry>> entries_;
  std::multiset<MonoTime> sleepers_;
  std::atomic<int> outstanding_{0};
  int waitingInBlocks_ = 0;
  int inFlight_ = 0;  // due entries taken off the list and not yet posted
  std::uint64_t fired_ = 0;
  // Deadlines of threads asleep in sleepUntil: one the clock has passed is a thread about to
  // run again, not an idle one.
  std::multiset<MonoTime> asleep_;
  std::optional<MonoTime> mainWaitsUntil_;
  bool mainResumed_ = false;
  std::thread timerThread_;
  // Apart from mutex_: each probe makes a system call, which the clock's lock is not held
  // through.
  std::mutex probesMutex_;
  std::map<std::uint64_t, InputProbe> probes_;
  std::uint64_t nextProbeId_ = 1;
};

// True on a thread while it runs a queue block (so a clock wait there counts as idle).
bool insideQueueBlock();
void setInsideQueueBlock(bool inside);

}  // namespace platform::sim
