#pragma once
// Another process's window drawn from the pixels its owner gives (see peer_pixels.h).

#include "platform/pixel_surface.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {

// Draws the peer's window `window`, whose `area` (global display points) is stretched over
// the whole of `out`, from the pixels its owner gives; false, having drawn nothing, when the
// owner gives none (gone, hung, unable to draw, or too large a picture asked).
bool drawPeerWindow(const SimWindow& window, const Rect& area, PixelSurface& out);

}  // namespace platform::sim
