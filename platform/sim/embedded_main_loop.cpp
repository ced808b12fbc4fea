// The main queue drained by an embedding host's event loop instead of the main run loop.

#include "platform/embedded_main_loop.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/applications.h"
#include "platform/sim/queues.h"

namespace platform {

bool isMainThread() { return static_cast<ProcessId>(::syscall(SYS_gettid)) == currentProcessId(); }

void setMainQueueWaker(std::function<void()> wake) { sim::mainQueueCore().setWaker(std::move(wake)); }

void drainMainQueue() {
  while (Block block = sim::mainQueueCore().tryPop()) sim::runBlock(block);
}

}  // namespace platform
