#include "platform/clock.h"

#include "platform/sim/scheduler.h"

namespace platform {

MonoTime monotonicNow() { return sim::Scheduler::instance().now(); }
WallTime wallNow() { return sim::Scheduler::instance().wallNow(); }
void sleepFor(Duration d) {
  auto& scheduler = sim::Scheduler::instance();
  scheduler.sleepUntil(scheduler.now() + d);
}
bool clockIsVirtual() { return sim::Scheduler::instance().isVirtual(); }

}  // namespace platform
