#pragma once
// Displays as the window server numbers them: whether one is online, its size in points, its
// bounds in global display coordinates (origin at the top left of the main display, y
// downwards), and its current mode in pixels.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/screens.h"

namespace platform::displays {

using DisplayId = std::uint32_t;

struct DisplayMode {
  std::size_t pixelWidth = 0;
  std::size_t pixelHeight = 0;
};

bool isOnline(DisplayId display);
// Size in points; 0 for a display that is not online.
std::size_t pointsWide(DisplayId display);
std::size_t pointsHigh(DisplayId display);
// Global display coordinates; the empty rectangle for a display that is not online.
Rect bounds(DisplayId display);
// None when the display is not online or its mode cannot be read.
std::optional<DisplayMode> currentMode(DisplayId display);

}  // namespace platform::displays
