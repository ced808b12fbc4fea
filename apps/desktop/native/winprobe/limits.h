#pragma once
// The fixed bounds of winprobe's queries.

#include <cstdint>

namespace winprobe {

// The time one element chain may take, in seconds, and the deepest it walks or searches.
inline constexpr double kElementBudget = 0.25;
inline constexpr std::int64_t kMaxDepth = 40;
// Windows and elements narrower or lower than this many points are not pointed at.
inline constexpr double kMinSide = 4;
// No single accessibility message may hold the request loop longer than this, in seconds.
inline constexpr float kMessagingTimeout = 0.05F;

}  // namespace winprobe
