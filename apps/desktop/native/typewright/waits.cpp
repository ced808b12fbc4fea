#include "apps/desktop/native/typewright/waits.h"

#include <algorithm>
#include <cmath>

#include "platform/runloop.h"

namespace typewright {
namespace {

constexpr double kMinStep = 0.001;
constexpr double kMaxStep = 0.03;

double secondsUntil(platform::MonoTime deadline) { return platform::toSeconds(deadline - platform::monotonicNow()); }

}  // namespace

void waitWithRunLoop(double seconds) {
  const platform::MonoTime deadline = platform::monotonicNow() + platform::seconds(seconds);
  while (platform::monotonicNow() < deadline) {
    const double step = std::clamp(secondsUntil(deadline), kMinStep, kMaxStep);
    const platform::MonoTime stepEnd = platform::monotonicNow() + platform::seconds(step);
    platform::runMainFor(platform::seconds(step));
    // The run loop may come back early; the step still takes its time.
    if (const auto left = stepEnd - platform::monotonicNow(); left > platform::Duration::zero()) {
      platform::sleepFor(left);
    }
  }
}

bool waitUntil(platform::MonoTime deadline, const std::function<bool()>& condition) {
  while (platform::monotonicNow() < deadline) {
    if (condition()) return true;
    waitWithRunLoop(std::clamp(secondsUntil(deadline), kMinStep, kMaxStep));
  }
  return condition();
}

std::int64_t elapsedMs(platform::MonoTime start) {
  const double ms = platform::toSeconds(platform::monotonicNow() - start) * 1000.0;
  return std::max<std::int64_t>(0, std::llround(ms));
}

}  // namespace typewright
