#pragma once
// Leaf drawings painted from pixels kept from an earlier drawing of the same thing: a small shape
// or symbol of one colour, whose many short spans Cairo composites one by one, costs one paint of
// its coverage. Internal to the kit.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <cairo.h>

#include "ui/color.h"
#include "graphics/gobject_handles.h"
#include "ui/geometry.h"

namespace ui {

struct DrawContext;

// Larger drawings are drawn as they are: their pixels would cost about as much to paint as
// their drawing, and more to keep.
constexpr double kMostPixelsKept = 256 * 256;

// Where a drawing's origin lands on the device, drawn upright at a positive scale: the device
// pixel holding it and where within that pixel it falls. A drawing whose origin falls at the same
// place within a pixel, at the same scale, lands on whole pixels alike wherever it is.
struct PixelPlace {
  double scaleX = 0, scaleY = 0;
  double cellX = 0, cellY = 0;    // the device pixel holding the origin
  double phaseX = 0, phaseY = 0;  // within it, in [0, 1)
  // Appends what, besides the drawing itself, makes its pixels: scale and phase.
  void appendTo(std::string& key) const;
};
// None where the transform is not upright or the origin lies too far off for whole pixels to
// be told apart.
std::optional<PixelPlace> pixelPlaceOf(cairo_t* cr, Point origin);

// New pixels of `format` over the device pixels from (x0, y0), `w` by `h`, holding what `draw`
// draws at the transform `device` it would draw at onto the device. None where they would be
// empty or larger than kept pixels may be, or could not be made.
graphics::SurfacePtr drawnIntoPixels(cairo_format_t format, double x0, double y0, double w, double h, const cairo_matrix_t& device,
                           const std::function<void(cairo_t*)>& draw);

// A drawing's coverage, kept under what it draws (DrawMemory::pixels).
struct KeptPixels {
  graphics::SurfacePtr pixels;  // coverage (A8); none until seen on a second frame
  int x = 0, y = 0;   // the pixels' corner, in device pixels from the one holding the origin
  std::uint64_t firstSeen = 0;  // the frame (DrawMemory::frame) it was first seen on
  bool refused = false;         // larger than kept pixels may be, or drawing nothing
};

// Paints a drawing of one colour through the coverage kept under `key` in `dc.memory` where it
// was drawn before, drawing that coverage first where it was seen on an earlier frame: from its
// sighting on a second frame on, it is painted through kept coverage. `draw` draws its outline
// with the source it is given, in the coordinates `place` was told for, its origin at (0, 0).
// False, having drawn nothing, where it must be drawn as it is: first seen, no memory, faded, not
// drawn over, or too large.
bool paintKept(DrawContext& dc, const std::string& key, const PixelPlace& place, const Rgba& color,
               const std::function<void(cairo_t*)>& draw);

}  // namespace ui
