#pragma once
// What the compositor draws of a window beneath its content: the window's background colour
// over whatever lies behind it (blurred by the window's background blur radius), and the
// material of its visual effect views within their masks. Main thread only.

#include <cstdint>

namespace platform::sim {

// Draws into premultiplied 32-bit pixels the size of the window at `scale`; does nothing for a
// window without an entered window object.
void drawWindowBackdrop(std::uint32_t window, std::uint8_t* pixels, int width, int height, int stride, double scale);

}  // namespace platform::sim
