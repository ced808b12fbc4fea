#include "platform/sim/queues.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <thread>
#include <vector>

#include "platform/main_queue_batch.h"

namespace platform::sim {

QueueImpl& implOf(Queue& queue) { return static_cast<QueueImpl&>(queue); }

void runBlock(Block& block) {
  const bool wasInside = insideQueueBlock();
  setInsideQueueBlock(true);
  try {
    block();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fatal: uncaught exception in a queue block: %s\n", e.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "fatal: uncaught exception in a queue block\n");
    std::abort();
  }
  setInsideQueueBlock(wasInside);
  Scheduler::instance().blockFinished();
}

void QueueImpl::asyncAfter(Duration delay, Block block) {
  auto& scheduler = Scheduler::instance();
  scheduler.schedule(scheduler.now() + delay, poster(), std::move(block));
}

void QueueImpl::sync(Block block) {
  std::promise<void> done;
  auto finished = done.get_future();
  async([&] {
    block();
    done.set_value();
  });
  finished.wait();
}

// ---- main queue ------------------------------------------------------------------------

void MainQueueCore::push(Block block) {
  Scheduler::instance().blockPosted();
  std::shared_ptr<const std::function<void()>> waker;
  {
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
    cv_.notify_one();
    waker = waker_;
  }
  if (waker) (*waker)();
}

void MainQueueCore::pushAll(std::vector<Block> blocks) {
  if (blocks.empty()) return;
  Scheduler::instance().blockPosted(static_cast<int>(blocks.size()));
  std::shared_ptr<const std::function<void()>> waker;
  {
    std::lock_guard lock(mutex_);
    for (auto& block : blocks) blocks_.push_back(std::move(block));
    cv_.notify_one();
    waker = waker_;
  }
  if (waker) (*waker)();
}

Block MainQueueCore::tryPop() {
  std::lock_guard lock(mutex_);
  if (blocks_.empty()) return {};
  Block block = std::move(blocks_.front());
  blocks_.pop_front();
  return block;
}

void MainQueueCore::setWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = waker ? std::make_shared<const std::function<void()>>(std::move(waker)) : nullptr;
}

namespace {

// The main thread's wait for work, as the scheduler sees it; ends however pop returns.
class MainWait {
 public:
  explicit MainWait(Scheduler& scheduler) : scheduler_(scheduler) {}
  ~MainWait() {
    if (waiting_) scheduler_.mainThreadStopsWaiting();
  }
  MainWait(const MainWait&) = delete;
  MainWait& operator=(const MainWait&) = delete;

  void begin(MonoTime deadline) {
    if (waiting_) return;
    waiting_ = true;
    scheduler_.mainThreadWaitsUntil(deadline);
  }

 private:
  Scheduler& scheduler_;
  bool waiting_ = false;
};

}  // namespace

Block MainQueueCore::pop(MonoTime deadline, bool& stopRequested) {
  auto& scheduler = Scheduler::instance();
  MainWait wait(scheduler);
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_) {
      stopRequested = true;
      return {};
    }
    if (!blocks_.empty()) {
      Block block = std::move(blocks_.front());
      blocks_.pop_front();
      return block;
    }
    const MonoTime now = scheduler.now();
    if (now >= deadline) return {};
    wait.begin(deadline);
    if (scheduler.isVirtual()) {
      // Let a clock that moves by itself jump to the next thing that can happen here.
      // Only a bounded wait (runMainFor) moves the clock by itself; runMain waits for work
      // and would otherwise spin through every timer of an idle program.
      lock.unlock();
      const MonoTime next = std::min(deadline, scheduler.nextTimerDeadline());
      const bool moved = deadline != MonoTime::max() && scheduler.autoAdvanceTo(next);
      lock.lock();
      if (!moved) cv_.wait_for(lock, std::chrono::milliseconds(1));
    } else if (deadline == MonoTime::max()) {
      cv_.wait(lock);
    } else {
      cv_.wait_until(lock, deadline);
    }
  }
}

void MainQueueCore::requestStop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  cv_.notify_all();
}

bool MainQueueCore::takeStop() {
  std::lock_guard lock(mutex_);
  const bool was = stop_;
  stop_ = false;
  return was;
}

void MainQueueCore::discard() {
  std::deque<Block> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(blocks_);
    stop_ = false;
  }
  Scheduler::instance().blockFinished(static_cast<int>(dropped.size()));
}

MainQueueCore& mainQueueCore() {
  static MainQueueCore* core = new MainQueueCore();
  return *core;
}

namespace {

class MainQueue final : public QueueImpl {
 public:
  void async(Block block) override { mainQueueCore().push(std::move(block)); }
  Poster poster() override {
    return [](Block block) { mainQueueCore().push(std::move(block)); };
  }
  const std::string& label() const override { return label_; }

 private:
  std::string label_ = "main";
};

// Worker threads that take blocks from one shared list: the global concurrent queue, and
// (with one worker) every serial queue.
class WorkerPool : public std::enable_shared_from_this<WorkerPool> {
 public:
  explicit WorkerPool(int workers) : workers_(workers) {}

  void push(Block block) {
    Scheduler::instance().blockPosted();
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
    if (threads_.size() < static_cast<std::size_t>(workers_) && idle_ == 0) {
      threads_.emplace_back([self = shared_from_this()] { self->work(); });
    }
    cv_.notify_one();
  }

  // Finishes what is queued, then ends the workers.
  void shutdown() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      cv_.notify_all();
    }
    for (auto& t : threads_) {
      if (t.get_id() == std::this_thread::get_id()) {
        t.detach();
      } else if (t.joinable()) {
        t.join();
      }
    }
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      cv_.wait(lock, [&] { return closing_ || !blocks_.empty(); });
      --idle_;
      if (blocks_.empty()) return;
      Block block = std::move(blocks_.front());
      blocks_.pop_front();
      lock.unlock();
      runBlock(block);
      lock.lock();
    }
  }

  const int workers_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Block> blocks_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool closing_ = false;
};

class PoolQueue final : public QueueImpl {
 public:
  PoolQueue(std::string label, int workers, bool joinOnDestroy)
      : label_(std::move(label)), pool_(std::make_shared<WorkerPool>(workers)), join_(joinOnDestroy) {}
  ~PoolQueue() override {
    if (join_) pool_->shutdown();
  }
  void async(Block block) override { pool_->push(std::move(block)); }
  Poster poster() override {
    std::weak_ptr<WorkerPool> weak = pool_;
    return [weak](Block block) {
      if (auto pool = weak.lock()) pool->push(std::move(block));
    };
  }
  const std::string& label() const override { return label_; }

 private:
  std::string label_;
  std::shared_ptr<WorkerPool> pool_;
  bool join_;
};

}  // namespace
}  // namespace platform::sim

namespace platform {

Queue& mainQueue() {
  static sim::MainQueue* queue = new sim::MainQueue();
  return *queue;
}

Queue& globalQueue() {
  // Lives for the whole process; its workers are never joined.
  static sim::PoolQueue* queue = new sim::PoolQueue("global", 4, false);
  return *queue;
}

std::shared_ptr<Queue> makeSerialQueue(std::string label) {
  return std::make_shared<sim::PoolQueue>(std::move(label), 1, true);
}

void runMain() {
  for (;;) {
    bool stop = false;
    Block block = sim::mainQueueCore().pop(MonoTime::max(), stop);
    if (stop) {
      sim::mainQueueCore().takeStop();
      return;
    }
    if (block) sim::runBlock(block);
  }
}

void runMainFor(Duration d) {
  auto& scheduler = sim::Scheduler::instance();
  const MonoTime deadline = scheduler.now() + d;
  auto sleeper = scheduler.addSleeper(deadline);
  for (;;) {
    bool stop = false;
    Block block = sim::mainQueueCore().pop(deadline, stop);
    if (stop) {
      sim::mainQueueCore().takeStop();
      break;
    }
    if (!block) {
      if (d > Duration::zero()) scheduler.mainThreadResumedByClock();
      break;
    }
    sim::runBlock(block);
  }
  scheduler.removeSleeper(sleeper);
}

void stopMain() { sim::mainQueueCore().requestStop(); }

void mainQueueAsyncAll(std::vector<Block> blocks) { sim::mainQueueCore().pushAll(std::move(blocks)); }

}  // namespace platform
