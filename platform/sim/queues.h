#pragma once
// The queue implementations behind platform/runloop.h.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runloop.h"
#include "platform/sim/scheduler.h"

namespace platform::sim {

// Every queue of this process derives from QueueImpl, so delayed blocks and timers can hold a
// poster that outlives the queue safely.
class QueueImpl : public Queue {
 public:
  virtual Poster poster() = 0;
  void asyncAfter(Duration delay, Block block) override;
  void sync(Block block) override;
};

QueueImpl& implOf(Queue& queue);

// Runs one block with the bookkeeping every queue shares: the idle count, and a crash rather
// than an exception escaping the worker thread.
void runBlock(Block& block);

// The main queue's storage; drained by runMain / runMainFor on the main thread.
class MainQueueCore {
 public:
  void push(Block block);
  void pushAll(std::vector<Block> blocks);
  // Waits for a block until `deadline`, or for stop; returns an empty block when none came.
  Block pop(MonoTime deadline, bool& stopRequested);
  void requestStop();
  bool takeStop();
  // Forgets every queued block without running it, and a stop request not yet taken.
  void discard();
  // The next block if one is queued; never waits.
  Block tryPop();
  // Called after each push, outside the lock, while set (an embedding host's event loop).
  void setWaker(std::function<void()> waker);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Block> blocks_;
  bool stop_ = false;
  std::shared_ptr<const std::function<void()>> waker_;
};

MainQueueCore& mainQueueCore();

}  // namespace platform::sim
