#include "platform/sim/scheduler.h"

#include <algorithm>

namespace platform::sim {
namespace {
thread_local bool tInsideBlock = false;
}

bool insideQueueBlock() { return tInsideBlock; }
void setInsideQueueBlock(bool inside) { tInsideBlock = inside; }

Scheduler& Scheduler::instance() {
  // Never destroyed: worker threads may still consult it while the process exits.
  static Scheduler* scheduler = new Scheduler();
  return *scheduler;
}

Scheduler::Scheduler() : timerThread_([this] { timerThreadMain(); }) { timerThread_.detach(); }

MonoTime Scheduler::now() {
  std::lock_guard lock(mutex_);
  return virtual_ ? virtualNow_ : std::chrono::steady_clock::now();
}

WallTime Scheduler::wallNow() {
  std::lock_guard lock(mutex_);
  if (!virtual_) return std::chrono::system_clock::now();
  return virtualWallStart_ +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(virtualNow_ - virtualMonoStart_);
}

bool Scheduler::isVirtual() {
  std::lock_guard lock(mutex_);
  return virtual_;
}

void Scheduler::useVirtualClock(WallTime start, bool autoAdvance) {
  std::lock_guard lock(mutex_);
  if (!virtual_) {
    virtual_ = true;
    virtualNow_ = std::chrono::steady_clock::now();
  }
  // Calendar time reads `start` from this moment on.
  virtualMonoStart_ = virtualNow_;
  virtualWallStart_ = start;
  autoAdvance_ = autoAdvance;
  changed_.notify_all();
  timerWake_.notify_all();
}

void Scheduler::useRealClock() {
  std::lock_guard lock(mutex_);
  virtual_ = false;
  autoAdvance_ = false;
  mainResumed_ = false;
  changed_.notify_all();
  timerWake_.notify_all();
}

void Scheduler::discardPending() {
  std::map<std::uint64_t, std::pair<MonoTime, Entry>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
    deadlines_.clear();
    changed_.notify_all();
  }
  // Destroyed outside the lock: what a block holds may cancel a timer as it goes.
}

std::uint64_t Scheduler::schedule(MonoTime deadline, Poster poster, Block block) {
  std::lock_guard lock(mutex_);
  const auto id = nextId_++;
  // The timer thread waits for the earliest deadline only: a later one needs no wake-up.
  const bool earliest = deadlines_.empty() || deadline < deadlines_.begin()->first;
  entries_.emplace(id, std::make_pair(deadline, Entry{std::move(poster), std::move(block)}));
  deadlines_.emplace(deadline, id);
  if (earliest) {
    changed_.notify_all();
    wakeTimerLocked();
  }
  return id;
}

void Scheduler::cancel(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  auto range = deadlines_.equal_range(it->second.first);
  for (auto d = range.first; d != range.second; ++d) {
    if (d->second == id) {
      deadlines_.erase(d);
      break;
    }
  }
  entries_.erase(it);
}

MonoTime Scheduler::nextTimerDeadline() {
  std::lock_guard lock(mutex_);
  return deadlines_.empty() ? MonoTime::max() : deadlines_.begin()->first;
}

std::uint64_t Scheduler::firedCount() {
  std::lock_guard lock(mutex_);
  return fired_;
}

int Scheduler::fireDueLocked(std::unique_lock<std::mutex>& lock) {
  const MonoTime current = virtual_ ? virtualNow_ : std::chrono::steady_clock::now();
  std::vector<Entry> due;
  while (!deadlines_.empty() && deadlines_.begin()->first <= current) {
    const auto id = deadlines_.begin()->second;
    deadlines_.erase(deadlines_.begin());
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;
    due.push_back(std::move(it->second.second));
    entries_.erase(it);
  }
  if (due.empty()) return 0;
  fired_ += due.size();
  inFlight_ += static_cast<int>(due.size());
  lock.unlock();
  for (auto& entry : due) entry.poster(std::move(entry.block));
  lock.lock();
  inFlight_ -= static_cast<int>(due.size());
  changed_.notify_all();
  wakeTimerLocked();
  return static_cast<int>(due.size());
}

bool Scheduler::timerHasWorkLocked() const {
  return !virtual_ || (!deadlines_.empty() && deadlines_.begin()->first <= virtualNow_);
}

// On real time the timer thread sleeps until its earliest deadline, which any new one may
// precede; on virtual time it has work only when a block falls due at the current instant
// outside `advance` (which fires what falls due itself). Waking it for every move of the
// clock cost each frame a system call and a context switch for nothing.
void Scheduler::wakeTimerLocked() {
  if (timerHasWorkLocked()) timerWake_.notify_all();
}

void Scheduler::timerThreadMain() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!virtual_) {
      fireDueLocked(lock);
      if (virtual_) continue;
      if (deadlines_.empty()) {
        timerWake_.wait(lock);
      } else {
        // A copy: the entry may be cancelled (and its node freed) while this thread waits.
        const MonoTime next = deadlines_.begin()->first;
        timerWake_.wait_until(lock, next);
      }
    } else {
      // Virtual time moves only under advance or auto-advance, which fire what falls due; a
      // block scheduled for the current instant is this thread's to post. Waiting on the
      // condition rather than on a wake-up alone: one may have come while this thread posted.
      fireDueLocked(lock);
      timerWake_.wait(lock, [&] { return timerHasWorkLocked(); });
    }
  }
}

void Scheduler::moveVirtualTo(MonoTime t, std::unique_lock<std::mutex>& lock) {
  // Step through the timer deadlines on the way, so timers fire in order at their own time.
  while (!deadlines_.empty() && deadlines_.begin()->first <= t) {
    virtualNow_ = std::max(virtualNow_, deadlines_.begin()->first);
    fireDueLocked(lock);
  }
  virtualNow_ = std::max(virtualNow_, t);
  changed_.notify_all();
  wakeTimerLocked();
}

bool Scheduler::autoAdvanceTo(MonoTime t) {
  std::unique_lock lock(mutex_);
  if (!virtual_ || !autoAdvance_) return false;
  // A block that fell due is off the list while the timer thread posts it. Moving on then
  // would run it late, after the time its wait was for had passed: however long the posting
  // takes on a busy machine, the caller looks at its work again first.
  if (inFlight_ > 0) return false;
  moveVirtualTo(t, lock);
  return true;
}

void Scheduler::sleepUntil(MonoTime deadline) {
  std::unique_lock lock(mutex_);
  if (!virtual_) {
    lock.unlock();
    std::this_thread::sleep_until(deadline);
    return;
  }
  auto it = sleepers_.insert(deadline);
  auto asleep = asleep_.insert(deadline);
  const bool inBlock = insideQueueBlock();
  if (inBlock) ++waitingInBlocks_;
  changed_.notify_all();
  if (autoAdvance_) moveVirtualTo(deadline, lock);
  changed_.wait(lock, [&] { return !virtual_ || virtualNow_ >= deadline; });
  sleepers_.erase(it);
  asleep_.erase(asleep);
  if (inBlock) --waitingInBlocks_;
  changed_.notify_all();
}

std::multiset<MonoTime>::iterator Scheduler::addSleeper(MonoTime deadline) {
  std::lock_guard lock(mutex_);
  auto it = sleepers_.insert(deadline);
  changed_.notify_all();
  return it;
}

void Scheduler::removeSleeper(std::multiset<MonoTime>::iterator it) {
  std::lock_guard lock(mutex_);
  sleepers_.erase(it);
  changed_.notify_all();
}

// Idleness is polled (waitIdle), so a finished block wakes no one: queues post and finish
// blocks far more often than anything waits for them.
void Scheduler::blockPosted(int count) { outstanding_.fetch_add(count); }

void Scheduler::blockFinished(int count) { outstanding_.fetch_sub(count); }

void Scheduler::mainThreadWaitsUntil(MonoTime deadline) {
  std::lock_guard lock(mutex_);
  mainWaitsUntil_ = deadline;
  mainResumed_ = false;
}

void Scheduler::mainThreadStopsWaiting() {
  std::lock_guard lock(mutex_);
  mainWaitsUntil_.reset();
}

void Scheduler::mainThreadResumedByClock() {
  std::lock_guard lock(mutex_);
  mainResumed_ = virtual_;
}

bool Scheduler::isIdle() {
  {
    std::lock_guard lock(mutex_);
    const MonoTime current = virtual_ ? virtualNow_ : std::chrono::steady_clock::now();
    const bool timerDue = !deadlines_.empty() && deadlines_.begin()->first <= current;
    const bool mainDue = mainWaitsUntil_ && *mainWaitsUntil_ <= current;
    const bool sleeperDue = !asleep_.empty() && *asleep_.begin() <= current;
    if (inFlight_ != 0 || outstanding_ > waitingInBlocks_ || timerDue || mainDue || mainResumed_ || sleeperDue) {
      return false;
    }
  }
  std::lock_guard lock(probesMutex_);
  return std::none_of(probes_.begin(), probes_.end(), [](const auto& probe) { return probe.second(); });
}

std::uint64_t Scheduler::addInputProbe(InputProbe probe) {
  std::lock_guard lock(probesMutex_);
  const auto id = nextProbeId_++;
  probes_.emplace(id, std::move(probe));
  return id;
}

void Scheduler::removeInputProbe(std::uint64_t id) {
  InputProbe gone;
  {
    std::lock_guard lock(probesMutex_);
    const auto it = probes_.find(id);
    if (it == probes_.end()) return;
    gone = std::move(it->second);
    probes_.erase(it);
  }
  // Destroyed outside the lock: it may hold the last reference to its watch's state.
}

bool Scheduler::waitForClockWaiter(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return !sleepers_.empty(); });
}

bool Scheduler::waitIdle(std::chrono::milliseconds limit) {
  // Input waiting in a watched descriptor counts as work (see addInputProbe); other hand-offs
  // between threads may still leave a moment between two blocks, so idleness must hold over a
  // few checks in a row.
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  int quiet = 0;
  while (quiet < 3) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    quiet = isIdle() ? quiet + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool Scheduler::advance(Duration d, std::chrono::milliseconds settleLimit) {
  return advance(d, [this, settleLimit] { return waitIdle(settleLimit); });
}

bool Scheduler::advance(Duration d, const std::function<bool()>& settle) {
  std::unique_lock lock(mutex_);
  if (!virtual_) return false;
  const MonoTime target = virtualNow_ + d;
  bool settled = true;
  int roundsAtOneInstant = 0;
  for (;;) {
    fireDueLocked(lock);
    changed_.notify_all();
    lock.unlock();
    settled = settle() && settled;
    lock.lock();
    // What just ran may have scheduled more for this same instant; a timer that keeps doing
    // so must not hold the clock forever.
    const bool dueNow = !deadlines_.empty() && deadlines_.begin()->first <= virtualNow_;
    if (dueNow && ++roundsAtOneInstant < 1000) continue;
    roundsAtOneInstant = 0;
    if (virtualNow_ >= target) break;
    MonoTime next = target;
    if (auto t = deadlines_.upper_bound(virtualNow_); t != deadlines_.end()) next = std::min(next, t->first);
    if (auto s = sleepers_.upper_bound(virtualNow_); s != sleepers_.end()) next = std::min(next, *s);
    virtualNow_ = next;
  }
  changed_.notify_all();
  wakeTimerLocked();
  return settled;
}

}  // namespace platform::sim
