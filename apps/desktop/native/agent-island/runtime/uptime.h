#pragma once
// The time base of the controller's pointer and drag timings: seconds on the platform's
// monotonic clock.

#include "platform/clock.h"

namespace notchbar {

inline double uptime() { return platform::toSeconds(platform::monotonicNow().time_since_epoch()); }

}  // namespace notchbar
