#pragma once
// The simulated desktop draws with Cairo and Pango in a library of its own, kept beside this
// one, so that a process that never draws (a credential helper, a keyboard watcher) never loads
// them. The first picture drawn or text measured loads it; a process whose library cannot be
// found gets an error where it asks for a picture.

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "base/json.h"
#include "platform/pixel_surface.h"
#include "platform/sim/scene.h"
#include "platform/status_item.h"

namespace platform::sim {

class Drawing {
 public:
  virtual ~Drawing() = default;

  // Draws `area` (global display coordinates) of `scene` stretched over the whole surface,
  // leaving out the windows in `excluded`.
  virtual void drawArea(const Scene& scene, const Rect& area, const std::set<std::uint32_t>& excluded,
                        PixelSurface& out) const = 0;
  // Draws one window on its own, stretched over the whole surface.
  virtual void drawWindowAlone(const SimWindow& window, bool dark, PixelSurface& out) const = 0;
  // The control channel's {"cmd":"snapshot"}: one window, or an area of the screen, to a PNG file.
  virtual base::Json snapshot(const base::Json& request) const = 0;
  // Window `number` of this application drawn `width` × `height` pixels at `scale` pixels per
  // point (premultiplied BGRA, rows of `width` × 4 bytes) for another process's compositor;
  // none when it is not shown, or the main queue does not get to it within `wait`.
  virtual std::optional<std::string> ownWindowPixels(std::uint32_t number, int width, int height, double scale,
                                                     std::chrono::milliseconds wait) const = 0;
  // A status button's title's advance width in points, as the status bar sets it.
  virtual double statusTitleWidth(const app::AttributedTitle& title) const = 0;
  // The box a tooltip of `text` takes, in points.
  virtual Size tooltipSize(const std::string& text) const = 0;
};

// The drawing library's one entry, found by this name when it is loaded.
inline constexpr const char* kDrawingEntry = "platform_sim_drawing";
extern "C" const Drawing* const platform_sim_drawing;

struct DrawingLibrary {
  const Drawing* drawing = nullptr;  // none: the library could not be loaded
  std::string error;                 // why not
};

// Loaded from beside this library on first use, by its path rather than through the library
// search path, so that it is the one built with this library. Kept for the life of the process:
// a picture may still be drawn while the process exits.
const DrawingLibrary& drawingLibrary();

}  // namespace platform::sim
