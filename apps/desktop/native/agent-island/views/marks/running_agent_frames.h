#pragma once
// How the running-agent animation is drawn at build time: a comet of light running round a ring
// of dots, quick through the bottom of its turn and slow over the top, so each frame keeps its
// own time.

#include <array>

namespace notchbar {

inline constexpr int kRunningAgentGifSide = 128;  // pixels
inline constexpr int kRunningAgentDots = 12;
// One frame per dot; the GIF format counts whole hundredths of a second.
inline constexpr std::array<int, kRunningAgentDots> kRunningAgentFrameDelaysMs{
    110, 100, 80, 60, 50, 40, 40, 50, 60, 80, 100, 110};

}  // namespace notchbar
