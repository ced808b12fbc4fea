#include "platform/process.h"

#include "platform/sim/desktop.h"

namespace platform {

void initProcess(int /*argc*/, char** /*argv*/) { sim::Desktop::instance(); }

}  // namespace platform
