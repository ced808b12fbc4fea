#include "platform/virtual_clock.h"

#include <thread>

#include "platform/runloop.h"
#include "platform/sim/queues.h"
#include "platform/sim/scheduler.h"

namespace platform {
namespace {

// Only a safety net: a step whose blocks all run on the main queue is settled at once.
constexpr std::chrono::seconds kSettleLimit{30};

// Runs the main queue here until it is empty and nothing else of the process is busy.
bool settleOnThisThread() {
  auto& scheduler = sim::Scheduler::instance();
  const auto giveUp = std::chrono::steady_clock::now() + kSettleLimit;
  for (;;) {
    runMainFor(Duration::zero());
    if (scheduler.isIdle()) return true;
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

VirtualClock::VirtualClock(WallTime start) { sim::Scheduler::instance().useVirtualClock(start, false); }

VirtualClock::~VirtualClock() {
  auto& scheduler = sim::Scheduler::instance();
  scheduler.discardPending();
  sim::mainQueueCore().discard();
  scheduler.useRealClock();
}

bool VirtualClock::advance(Duration d) { return sim::Scheduler::instance().advance(d, settleOnThisThread); }

}  // namespace platform
