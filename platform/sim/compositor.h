#pragma once
// The window server's compositor, as far as screen capture sees it: the picture of a display
// area (its windows back to front, optionally without some, the tooltip over them, optionally
// with the pointer) or of one window on its own, drawn into a BGRA surface of any size.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/pixel_surface.h"
#include "platform/sim/cursor_facet.h"
#include "platform/sim/tooltip_facet.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {

// What the screen shows at one moment, copied out of the world so that drawing needs no lock.
struct Scene {
  std::vector<SimWindow> windows;  // front to back
  std::optional<Point> pointer;    // global display coordinates; none: not drawn
  std::shared_ptr<const cursor::Cursor::Object> cursor;
  std::optional<ShownTooltip> tooltip;  // above every window, under the pointer
  bool dark = false;  // the system's appearance, for the windows the desktop draws in it
  // Other processes' windows drawn plain, without asking their owners for their pixels: for
  // what a window's backdrop shows behind it, drawn on the main queue, where asking another
  // process that may be asking this one would make both wait.
  bool peersPlain = false;
  // Equal for two scenes that draw alike.
  std::string signature() const;
};

// Takes the world lock. The pointer is part of the scene only when `withPointer`, and only
// while the cursor is visible.
Scene readScene(bool withPointer);

// Draws `area` (global display coordinates) stretched over the whole surface, leaving out the
// windows in `excluded`.
void drawArea(const Scene& scene, const Rect& area, const std::set<std::uint32_t>& excluded, PixelSurface& out);
// Draws the scene's tooltip, if any, into `cr`, whose user space is the global display space
// in points.
void drawSceneTooltip(const Scene& scene, cairo_t* cr);
// Draws one window on its own, stretched over the whole surface.
void drawWindowAlone(const SimWindow& window, bool dark, PixelSurface& out);

}  // namespace platform::sim
