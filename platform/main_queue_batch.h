#pragma once
// Several blocks handed to the main queue at once, by a producer that has more than one ready
// (the host stream's reader, after one read of many lines).

#include <vector>

#include "platform/runloop.h"

namespace platform {

// The same as mainQueue().async for each block in turn, with one wake-up of the main thread.
void mainQueueAsyncAll(std::vector<Block> blocks);

}  // namespace platform
