#pragma once
// The running-agent animation: the picture "running-agent.gif" played frame by frame on the
// platform clock, fitted into a circle. It wakes its program only when a frame falls due, and
// stands still on its first frame where marks do not animate.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "ui/image.h"
#include "ui/view.h"

namespace notchbar {

// How long a frame shows: its own delay, except that a delay under 20 ms (which some encoders
// write for "as fast as possible") shows for 100 ms, as browsers and the system viewer do.
int shownDelayMs(int delayMs);

struct GifPlayback {
  std::size_t frame = 0;
  platform::Duration untilNext{};  // until the frame after it; zero for a single frame
};
// The frame shown `elapsed` after the animation started, looping forever.
GifPlayback gifPlaybackAt(const std::vector<int>& delaysMs, platform::Duration elapsed);

// Plays `image` (none: shows nothing) stretched to fit the space offered, keeping its aspect
// ratio, clipped to a circle. Given the very same image again it carries on; another image
// starts from its first frame.
ui::View runningAgentGifImageView(const std::optional<ui::ImageData>& image);

// The program's running-agent picture at `size` × `size`; it takes no pointer events.
ui::View runningAgentGifIcon(double size);

}  // namespace notchbar
