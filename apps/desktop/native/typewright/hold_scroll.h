#pragma once
// "hold-scroll": scrolls at the velocity that the host sets line by line on standard input,
// until it says "stop" or the input ends.

#include <cstdint>
#include <optional>
#include <string_view>

#include "apps/desktop/native/typewright/helper_error.h"
#include "platform/clock.h"

namespace typewright {

struct VelocityLine {
  enum class Kind { stop, velocity, ignored };
  Kind kind = Kind::ignored;
  std::int64_t velocity = 0;  // pixels per second, for Kind::velocity
  bool operator==(const VelocityLine&) const = default;
};
VelocityLine parseVelocityLine(std::string_view line);

// The pixels one tick posts at `velocity` after `elapsed`: the time is taken as 0 to 0.1 s (so
// a stalled main thread never catches up by more, and time never runs backwards), the product
// rounded half away from zero, no fraction carried to the next tick.
std::int64_t holdScrollStep(std::int64_t velocity, platform::Duration elapsed);

// Reads velocity lines from `inputFd` while the main thread posts; returns when the held
// scroll ends, or with the error of the first post that failed.
std::optional<HelperError> runHoldScroll(int inputFd);

}  // namespace typewright
