#pragma once
// Run loop and dispatch queues: the main queue (drained by the main run loop), global
// concurrent queues, serial queues, delayed blocks, one-shot and repeating timers, readability
// sources on file descriptors, and signals delivered as ordinary blocks on a queue.

#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"

namespace platform {

using Block = std::function<void()>;

class Queue {
 public:
  virtual ~Queue() = default;
  virtual void async(Block block) = 0;
  // Runs `block` once `delay` has passed on the platform clock.
  virtual void asyncAfter(Duration delay, Block block) = 0;
  // Runs `block` on the queue and waits for it. Never call it on the queue itself.
  virtual void sync(Block block) = 0;
  virtual const std::string& label() const = 0;
};

// The main queue: its blocks run on the main thread inside runMain / runMainFor.
Queue& mainQueue();
// A concurrent queue whose blocks run on a pool of worker threads.
Queue& globalQueue();
// A new serial queue with its own worker thread; destroying it finishes queued blocks first.
std::shared_ptr<Queue> makeSerialQueue(std::string label);

// Drains the main queue on the calling (main) thread until stopMain() is called.
void runMain();
// Asks runMain to return after the block that is running now.
void stopMain();
// Runs the main queue for at most `d` on the platform clock, or until stopMain().
void runMainFor(Duration d);

// A timer: cancelled when destroyed. The first fire comes `interval` after scheduling; a
// repeating timer then fires every `interval`.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void cancel() = 0;
};
std::unique_ptr<Timer> scheduleTimer(Queue& queue, Duration interval, bool repeats, Block block);

// Calls `onReadable` on `queue` each time `fd` has data or has reached its end, until the
// returned watch is destroyed. The handler reads the descriptor itself. The end of a pipe or
// socket is told once: after that the watch is quiet.
class FdWatch {
 public:
  virtual ~FdWatch() = default;
};
std::unique_ptr<FdWatch> watchReadable(Queue& queue, int fd, Block onReadable);

// Delivers `signo` as a block on `queue`; the default disposition is restored when the watch
// is destroyed. No work runs inside the signal handler itself.
class SignalWatch {
 public:
  virtual ~SignalWatch() = default;
};
std::unique_ptr<SignalWatch> watchSignal(int signo, Queue& queue, Block onSignal);

}  // namespace platform
