#pragma once
// Another process's windows drawn from their pixels: the compositor asks the owner for a
// window's picture when it draws the window, and the owner draws it then, from its content as
// it shows now. Nothing is published per frame: a program pays only when someone captures it.

#include "base/geometry.h"
#include "platform/pixel_surface.h"
#include "platform/sim/peer_channel.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {

// Draws the peer's window `window`, whose `area` (global display points) is stretched over
// the whole of `out`, from the pixels its owner gives; false, having drawn nothing, when the
// owner gives none (gone, hung, or too large a picture asked).
bool drawPeerWindow(const SimWindow& window, const Rect& area, PixelSurface& out);

// This process's answer to `{"op": "pixels", "window", "width", "height", "scale"}`.
PeerAnswer answerPixels(const base::Json& request);

}  // namespace platform::sim
