#pragma once
// The waits that typewright's commands share. Each keeps the main run loop turning in steps
// of at most 0.03 s, so that work delivered to the main thread (a reader asking for promised
// pasteboard data) is served while a command waits.

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace typewright {

// Returns after about `seconds`; at once for zero or less.
void waitWithRunLoop(double seconds);
// True as soon as `condition` holds; after the deadline, the value of one last evaluation (so
// the condition is evaluated at least once).
bool waitUntil(platform::MonoTime deadline, const std::function<bool()>& condition);
// Whole milliseconds since `start`, halves away from zero, never negative.
std::int64_t elapsedMs(platform::MonoTime start);

}  // namespace typewright
