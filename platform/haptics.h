#pragma once
// Haptic feedback through the trackpad, as the system's default performer plays it. On a
// machine without a Force Touch trackpad nothing is felt; the request is still made.

namespace platform::app {

enum class HapticPattern { generic, alignment, levelChange };
enum class HapticPerformanceTime { defaultTime, now, drawCompleted };

void performHapticFeedback(HapticPattern pattern, HapticPerformanceTime time);

}  // namespace platform::app
