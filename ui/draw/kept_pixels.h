#pragma once
// Leaf drawings painted from pixels kept from an earlier drawing of the same thing: a small shape
// of one colour, whose many short spans Cairo composites one by one, costs one paint of a mask;
// a canvas that draws the very same picture again costs one paint of its pixels. Internal to
// the kit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <cairo.h>

#include "ui/color.h"
#include "ui/draw/gobject_handles.h"
#include "ui/geometry.h"

namespace ui {

class Node;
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

// A drawing's pixels, kept under what it draws (DrawMemory::pixels).
struct KeptPixels {
  SurfacePtr pixels;  // coverage (A8) or premultiplied colour (ARGB32); none until seen twice
  int x = 0, y = 0;   // the pixels' corner, in device pixels from the one holding the origin
  std::uint64_t firstSeen = 0;  // the frame (DrawMemory::frame) it was first seen on
  bool refused = false;         // too large, or drawn other than over what is beneath
  // What the key names by its address, held so that another made at the address cannot pass
  // for it.
  std::shared_ptr<const Node> held;
};

// How a drawing kept as pixels is painted back.
enum class KeptAs {
  coverage,  // its coverage, through which the given colour is painted (one colour, any alpha)
  pixels,    // its own premultiplied pixels, painted over what is beneath
};

// Paints a drawing from the pixels kept under `key` in `dc.memory` where it was drawn before,
// drawing them first where it was seen on an earlier frame: from its sighting on a second frame
// on, it is painted from pixels. `draw` draws it in the coordinates `place` was told for, its origin at
// (0, 0); for `KeptAs::coverage` it draws with the source it is given. `held` is kept with the
// pixels. False, having drawn nothing, where it must be drawn as it is: first seen, no memory,
// faded, not drawn over, too large, or (`refusedIf`, asked after drawing) drawn in a way pixels
// over the ground do not reproduce.
bool paintKept(DrawContext& dc, const std::string& key, const PixelPlace& place, KeptAs as, const Rgba& color,
               const std::function<void(cairo_t*)>& draw, std::shared_ptr<const Node> held = nullptr,
               const std::function<bool()>& refusedIf = nullptr);

}  // namespace ui
