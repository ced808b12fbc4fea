#pragma once
// This process's windows as the screen shows them: a window's backdrop and content, or a status
// button, drawn on the main queue where the content lives.

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sim/app_shell_facet.h"

namespace platform::sim {

// Draws `own`, window `number` of this application, `width` × `height` pixels at `scale` into
// `surface`; waits for the main queue.
void drawOwnWindow(const WindowRecord& own, std::uint32_t number, cairo_surface_t* surface, int width, int height,
                   double scale);

// Window `number` of this application drawn for another process's compositor: see
// Drawing::ownWindowPixels.
std::optional<std::string> ownWindowPixels(std::uint32_t number, int width, int height, double scale,
                                           std::chrono::milliseconds wait);

}  // namespace platform::sim
