// The run loop and queues on the real clock, in process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/runloop.h"

namespace {

using namespace std::chrono_literals;

TEST(RunLoop, MainQueueRunsBlocksInOrderUntilStopped) {
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) platform::mainQueue().async([&seen, i] { seen.push_back(i); });
  platform::mainQueue().async([] { platform::stopMain(); });
  platform::mainQueue().async([&seen] { seen.push_back(99); });
  platform::runMain();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  // The block after the stop waits for the next turn of the loop.
  platform::runMainFor(50ms);
  EXPECT_EQ(seen.back(), 99);
}

TEST(RunLoop, DelayedBlocksRunInDeadlineOrderNotPostingOrder) {
  std::vector<std::string> seen;
  // Taken before posting: each delay counts from its own post, which comes later.
  const auto start = platform::monotonicNow();
  platform::mainQueue().asyncAfter(60ms, [&] { seen.push_back("late"); });
  platform::mainQueue().asyncAfter(20ms, [&] { seen.push_back("early"); });
  platform::mainQueue().asyncAfter(100ms, [] { platform::stopMain(); });
  platform::runMain();
  EXPECT_GE(platform::monotonicNow() - start, 100ms);
  EXPECT_EQ(seen, (std::vector<std::string>{"early", "late"}));
}

TEST(RunLoop, RepeatingTimerFiresUntilCancelledAndNotAfter) {
  int fires = 0;
  const auto start = platform::monotonicNow();
  auto timer = platform::scheduleTimer(platform::mainQueue(), 10ms, true, [&] { ++fires; });
  // Waits for the fires rather than counting them in a fixed time, which a loaded machine
  // could stretch; the interval is a floor either way.
  while (fires < 4 && platform::monotonicNow() - start < 60s) platform::runMainFor(10ms);
  ASSERT_GE(fires, 4);
  EXPECT_GE(platform::monotonicNow() - start, 40ms);
  timer->cancel();
  const int atCancel = fires;
  platform::runMainFor(40ms);
  EXPECT_EQ(fires, atCancel);
}

TEST(RunLoop, DestroyingATimerCancelsIt) {
  int fires = 0;
  {
    auto timer = platform::scheduleTimer(platform::mainQueue(), 20ms, false, [&] { ++fires; });
  }
  platform::runMainFor(60ms);
  EXPECT_EQ(fires, 0);
}

TEST(RunLoop, SerialQueueKeepsOrderAndFinishesQueuedWorkWhenDestroyed) {
  std::vector<int> seen;
  std::mutex mutex;
  {
    auto queue = platform::makeSerialQueue("test.serial");
    for (int i = 0; i < 100; ++i) {
      queue->async([&, i] {
        std::lock_guard lock(mutex);
        seen.push_back(i);
      });
    }
  }
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST(RunLoop, GlobalQueueRunsConcurrentlyAndSyncWaits) {
  // Two blocks that each wait for the other: only a concurrent queue lets them meet. The wait
  // is a safety net, so a serial queue fails the test instead of hanging it.
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  int met = 0;
  int done = 0;
  for (int i = 0; i < 2; ++i) {
    platform::globalQueue().async([&] {
      std::unique_lock lock(mutex);
      ++inside;
      changed.notify_all();
      if (changed.wait_for(lock, 60s, [&] { return inside >= 2; })) ++met;
      ++done;
      changed.notify_all();
    });
  }
  bool ran = false;
  platform::globalQueue().sync([&] { ran = true; });
  EXPECT_TRUE(ran);
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, 120s, [&] { return done == 2; }));
  EXPECT_EQ(met, 2);
}

TEST(RunLoop, ReadabilityWatchDeliversEachChunkAndEndOfInput) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string received;
  bool ended = false;
  std::unique_ptr<platform::FdWatch> watch;
  watch = platform::watchReadable(platform::mainQueue(), fds[0], [&] {
    char buffer[64];
    const auto n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      ended = true;
      platform::stopMain();
      return;
    }
    received.append(buffer, static_cast<std::size_t>(n));
  });
  std::thread writer([&] {
    (void)!::write(fds[1], "one ", 4);
    std::this_thread::sleep_for(20ms);
    (void)!::write(fds[1], "two", 3);
    std::this_thread::sleep_for(20ms);
    ::close(fds[1]);
  });
  platform::runMain();
  writer.join();
  watch.reset();
  ::close(fds[0]);
  EXPECT_EQ(received, "one two");
  EXPECT_TRUE(ended);
}

TEST(RunLoop, TheEndOfAPipeIsToldOnceNotForEver) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  auto queue = platform::makeSerialQueue("test.reader");
  std::atomic<int> ends{0};
  std::atomic<int> bytes{0};
  auto watch = platform::watchReadable(*queue, fds[0], [&] {
    char buffer[64];
    const auto n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) bytes += static_cast<int>(n);
    if (n == 0) ++ends;
  });
  (void)!::write(fds[1], "last words", 10);
  ::close(fds[1]);
  const auto start = platform::monotonicNow();
  while (ends == 0 && platform::monotonicNow() - start < 60s) std::this_thread::sleep_for(1ms);
  // A watch that kept telling the end would have told it again by now, many times.
  std::this_thread::sleep_for(100ms);
  watch.reset();
  queue.reset();
  ::close(fds[0]);
  EXPECT_EQ(bytes, 10);
  EXPECT_EQ(ends, 1);
}

TEST(RunLoop, SignalArrivesAsABlockOnTheChosenQueue) {
  bool onMain = false;
  const auto mainThread = std::this_thread::get_id();
  auto watch = platform::watchSignal(SIGUSR1, platform::mainQueue(), [&] {
    onMain = std::this_thread::get_id() == mainThread;
    platform::stopMain();
  });
  std::thread([] {
    std::this_thread::sleep_for(20ms);
    ::kill(::getpid(), SIGUSR1);
  }).detach();
  platform::runMain();
  EXPECT_TRUE(onMain);
}

}  // namespace
