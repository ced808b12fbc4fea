// The virtual clock, in process: nothing moves until it is advanced, and advancing fires what
// falls due in deadline order, each at its own time.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/runloop.h"
#include "platform/sim/scheduler.h"
#include "platform/virtual_clock.h"

namespace {

using namespace std::chrono_literals;
using platform::sim::Scheduler;

// How long `advance` may wait for the process to settle: only a safety net, since it returns
// as soon as every thread is idle or asleep on the clock, however loaded the machine is.
constexpr std::chrono::milliseconds kSettleSafetyNet = 60s;

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler::instance().useVirtualClock(platform::WallTime(std::chrono::seconds(1767225600)), false);
    worker_ = platform::makeSerialQueue("test.worker");
  }
  std::shared_ptr<platform::Queue> worker_;
};

TEST_F(VirtualClock, TimersFireOnlyWhenAdvancedAndSeeTheirOwnTime) {
  const auto start = platform::monotonicNow();
  std::vector<double> firedAt;
  std::mutex mutex;
  auto record = [&] {
    std::lock_guard lock(mutex);
    firedAt.push_back(platform::toSeconds(platform::monotonicNow() - start));
  };
  auto repeating = platform::scheduleTimer(*worker_, platform::seconds(1), true, record);
  worker_->asyncAfter(platform::seconds(2.5), record);

  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(firedAt.empty());
  EXPECT_EQ(platform::monotonicNow(), start);

  ASSERT_TRUE(Scheduler::instance().advance(platform::seconds(3), kSettleSafetyNet));
  std::lock_guard lock(mutex);
  EXPECT_EQ(firedAt, (std::vector<double>{1.0, 2.0, 2.5, 3.0}));
  EXPECT_EQ(platform::toSeconds(platform::monotonicNow() - start), 3.0);
}

// Each block schedules the next one for the current instant while the timer thread may still
// be handing over the previous one: none of them may wait for a wake-up that came too early.
TEST_F(VirtualClock, BlocksDueAtTheCurrentInstantRunWithoutTheClockMoving) {
  constexpr int kHops = 2000;
  const auto start = platform::monotonicNow();
  std::mutex mutex;
  std::condition_variable done;
  int hops = 0;
  std::function<void()> hop = [&] {
    std::lock_guard lock(mutex);
    if (++hops < kHops) worker_->asyncAfter(platform::Duration::zero(), hop);
    done.notify_all();
  };
  worker_->asyncAfter(platform::Duration::zero(), hop);
  std::unique_lock lock(mutex);
  EXPECT_TRUE(done.wait_for(lock, 60s, [&] { return hops == kHops; }));  // safety net only
  EXPECT_EQ(platform::monotonicNow(), start);
}

// A block due now is off the timer list while the timer thread posts it; however long that
// takes, a clock that moves by itself must wait for the block to reach its queue, or the block
// runs after the time the wait for it stood for.
TEST_F(VirtualClock, AutoAdvanceWaitsForABlockStillBeingPosted) {
  auto& scheduler = Scheduler::instance();
  scheduler.useVirtualClock(platform::WallTime(std::chrono::seconds(1767225600)), true);
  const auto start = platform::monotonicNow();
  std::mutex mutex;
  std::condition_variable changed;
  bool posting = false;
  bool release = false;
  scheduler.schedule(start, [&](platform::Block) {
    std::unique_lock lock(mutex);
    posting = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });  // as a timer thread the machine has put aside
  }, [] {});
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 60s, [&] { return posting; }));  // safety net only
  }
  EXPECT_FALSE(scheduler.autoAdvanceTo(start + platform::seconds(1)));
  EXPECT_EQ(platform::monotonicNow(), start);
  {
    std::lock_guard lock(mutex);
    release = true;
    changed.notify_all();
  }
  // Once it is posted the clock moves again.
  bool moved = false;
  for (int i = 0; i < 60'000 && !moved; ++i) {  // safety net only
    moved = scheduler.autoAdvanceTo(start + platform::seconds(1));
    if (!moved) std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(platform::monotonicNow(), start + platform::seconds(1));
}

TEST_F(VirtualClock, SleepingThreadWakesWhenTheClockPassesItsDeadline) {
  std::atomic<bool> woke{false};
  worker_->async([&] {
    platform::sleepFor(platform::seconds(10));
    woke = true;
  });
  ASSERT_TRUE(Scheduler::instance().advance(platform::seconds(9.5), kSettleSafetyNet));
  EXPECT_FALSE(woke);
  ASSERT_TRUE(Scheduler::instance().advance(platform::seconds(0.5), kSettleSafetyNet));
  EXPECT_TRUE(woke);
}

// The code a bounded run of the main queue returns to runs outside any block, and may be slow
// to get going on a loaded machine: advancing waits for it until the thread waits again.
TEST_F(VirtualClock, AdvanceWaitsForTheCodeAfterABoundedRunOfTheMainQueue) {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<double> workedAt;
  const auto start = platform::monotonicNow();
  std::thread mainThread([&] {
    for (;;) {
      platform::runMainFor(platform::seconds(1));
      if (stop) return;
      // Far longer than the few quiet checks that tell an idle process.
      std::this_thread::sleep_for(50ms);
      std::lock_guard lock(mutex);
      workedAt.push_back(platform::toSeconds(platform::monotonicNow() - start));
    }
  });
  ASSERT_TRUE(Scheduler::instance().waitForClockWaiter(kSettleSafetyNet));
  for (const double at : {1.0, 2.0}) {
    ASSERT_TRUE(Scheduler::instance().advance(platform::seconds(1), kSettleSafetyNet));
    std::lock_guard lock(mutex);
    ASSERT_FALSE(workedAt.empty()) << at;
    EXPECT_EQ(workedAt.back(), at);
  }
  stop = true;
  platform::stopMain();
  mainThread.join();
}

TEST_F(VirtualClock, CalendarTimeFollowsTheVirtualClock) {
  const auto before = platform::wallNow();
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count(), 1767225600);
  ASSERT_TRUE(Scheduler::instance().advance(platform::seconds(60), kSettleSafetyNet));
  EXPECT_EQ(platform::wallNow() - before, std::chrono::seconds(60));
}

TEST_F(VirtualClock, AdvanceReportsAProcessThatDoesNotSettle) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  worker_->asyncAfter(platform::seconds(1), [release] {
    while (!*release) std::this_thread::sleep_for(1ms);
  });
  EXPECT_FALSE(Scheduler::instance().advance(platform::seconds(2), 100ms));
  *release = true;
}

// The switch a unit test uses: virtual time in its own process, the test's thread running the
// main queue as the clock moves.
TEST(InProcessVirtualClock, MainQueueWorkRunsOnTheTestThreadAtItsOwnTime) {
  platform::VirtualClock clock;
  const auto start = platform::monotonicNow();
  const auto testThread = std::this_thread::get_id();
  std::vector<std::string> seen;
  auto at = [&](const char* what) {
    EXPECT_EQ(std::this_thread::get_id(), testThread) << what;
    seen.push_back(std::string(what) + "@" + std::to_string(platform::toSeconds(platform::monotonicNow() - start)));
  };
  platform::mainQueue().asyncAfter(platform::seconds(1.5), [&] { at("delayed"); });
  auto timer = platform::scheduleTimer(platform::mainQueue(), platform::seconds(1), true, [&] { at("tick"); });
  platform::mainQueue().async([&] { at("now"); });

  EXPECT_TRUE(seen.empty());  // nothing runs until the test moves the clock
  ASSERT_TRUE(clock.advance(platform::seconds(2)));
  EXPECT_EQ(seen, (std::vector<std::string>{"now@0.000000", "tick@1.000000", "delayed@1.500000",
                                            "tick@2.000000"}));
  EXPECT_EQ(platform::wallNow(), platform::VirtualClock::kDefaultStart + std::chrono::seconds(2));
}

TEST(InProcessVirtualClock, WaitsForWorkHandedToAnotherQueueAndBack) {
  platform::VirtualClock clock;
  auto worker = platform::makeSerialQueue("test.worker");
  std::vector<std::string> seen;
  platform::mainQueue().asyncAfter(platform::seconds(1), [&] {
    seen.push_back("main");
    worker->async([&] {
      std::this_thread::sleep_for(20ms);  // slower than one look at the queues
      platform::mainQueue().async([&] { seen.push_back("back on main"); });
    });
  });
  ASSERT_TRUE(clock.advance(platform::seconds(1)));
  EXPECT_EQ(seen, (std::vector<std::string>{"main", "back on main"}));
}

TEST(InProcessVirtualClock, EndingItDropsWhatIsPendingAndReturnsToRealTime) {
  bool ran = false;
  {
    platform::VirtualClock clock;
    platform::mainQueue().asyncAfter(platform::seconds(1), [&] { ran = true; });
    platform::mainQueue().async([&] { ran = true; });
  }
  EXPECT_FALSE(platform::clockIsVirtual());
  platform::VirtualClock next;
  ASSERT_TRUE(next.advance(platform::seconds(2)));
  EXPECT_FALSE(ran);
}

}  // namespace
