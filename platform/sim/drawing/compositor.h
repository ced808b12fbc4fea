#pragma once
// The window server's compositor, as far as screen capture sees it: the picture of a display
// area (its windows back to front, optionally without some, the tooltip over them, optionally
// with the pointer) or of one window on its own, drawn into a BGRA surface of any size.

#include <cstdint>
#include <set>

#include "platform/pixel_surface.h"
#include "platform/sim/scene.h"

namespace platform::sim {

// Draws `area` (global display coordinates) stretched over the whole surface, leaving out the
// windows in `excluded`.
void drawArea(const Scene& scene, const Rect& area, const std::set<std::uint32_t>& excluded, PixelSurface& out);
// Draws one window on its own, stretched over the whole surface.
void drawWindowAlone(const SimWindow& window, bool dark, PixelSurface& out);

}  // namespace platform::sim
