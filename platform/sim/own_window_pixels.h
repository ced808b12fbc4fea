#pragma once
// This process's window as the screen shows it now, drawn for another process's compositor.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::sim {

// Window `number` of this application drawn `width` × `height` pixels at `scale` pixels per
// point (premultiplied BGRA, rows of `width` × 4 bytes), on the main queue where its content
// lives; none when it is not shown, or the main queue does not get to it within `wait`.
std::optional<std::string> ownWindowPixels(std::uint32_t number, int width, int height, double scale,
                                           std::chrono::milliseconds wait);

}  // namespace platform::sim
