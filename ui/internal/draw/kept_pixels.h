#pragma once
// Leaf drawings painted from pixels kept from an earlier drawing of the same thing: a small shape
// or symbol of one colour, whose many short spans Cairo composites one by one, costs one paint of
// its coverage; a text, whose glyphs Pango lays one by one, one paint of its pixels. Internal to
// the kit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <cairo.h>

#include "base/bounded_cache.h"
#include "ui/color.h"
#include "graphics/gobject_handles.h"
#include "ui/geometry.h"

namespace ui {

struct DrawContext;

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

// A drawing's pixels, kept under what it draws (DrawMemory::pixels): its coverage (A8), painted
// in its colour, or its pixels in their own colours (ARGB32), painted as they are.
struct KeptPixels {
  graphics::SurfacePtr pixels;  // none until seen on a second frame
  int x = 0, y = 0;   // the pixels' corner, in device pixels from the one holding the origin
  std::uint64_t firstSeen = 0;  // the frame (DrawMemory::frame) it was first seen on
  bool refused = false;         // larger than kept pixels may be, or drawing nothing
  // What the key names by its address, held while it is kept: nothing made later at that
  // address passes for it.
  std::shared_ptr<const void> drawnFrom;
};

// A vector image's pixels (DrawMemory::images): drawing one may cost far more than painting it,
// however it was made, so its pixels are made the first time it is drawn and kept for as long as
// the store's limits let them, whether or not it is drawn in between.
struct KeptImagePixels {
  graphics::SurfacePtr pixels;
  int x = 0, y = 0;  // the pixels' corner, in device pixels from the one holding the origin
  // The image the key names by its address, held weakly: the image itself goes when its owner
  // lets it go, and while this is held nothing made later takes its address.
  std::weak_ptr<const void> drawnFrom;
};
using KeptImages = base::BoundedCache<KeptImagePixels>;
// A logo at a size the panels show, 13 to 24 points at two pixels a point, takes 3 to 10 KB.
constexpr KeptImages::Limits kKeptImageLimits{.entries = 256, .bytes = 4 << 20};

// Both paint a drawing from the pixels kept under `key` in `dc.memory` where it was drawn before,
// drawing them first where it was seen on an earlier frame: from its sighting on a second frame
// on, it is painted from kept pixels. `draw` draws it in the coordinates `place` was told for,
// its origin at (0, 0). False, having drawn nothing, where it must be drawn as it is: first
// seen, no memory, not drawn over, or too large.

// A drawing of one colour, painted through its coverage: `draw` draws its outline with the source
// it is given. False too where faded, as `color` is the view's own.
bool paintKept(DrawContext& dc, const std::string& key, const PixelPlace& place, const Rgba& color,
               const std::function<void(cairo_t*)>& draw);
// A drawing in colours of its own (a text, its colour and any fade in `key`): `draw` sets them.
// `ink` tells where it draws, in points from its origin, when its pixels are made; `drawnFrom`
// is held while they are kept.
bool paintKeptInColour(DrawContext& dc, const std::string& key, const PixelPlace& place,
                       std::shared_ptr<const void> drawnFrom, const std::function<Rect()>& ink,
                       const std::function<void(cairo_t*)>& draw);

// A drawing whose shape alone is shown, in `color` (a template image), painted through the
// pixels kept under `key` in `dc.memory->images`, made by `draw` where none are kept for
// `drawnFrom`. `draw` draws it in the coordinates `place` was told for, its origin at (0, 0),
// within `ink`. False, having drawn nothing, where it must be drawn as it is: no memory, or too
// large.
bool paintKeptImage(DrawContext& dc, const std::string& key, const PixelPlace& place,
                    const std::weak_ptr<const void>& drawnFrom, const Rect& ink, const Rgba& color,
                    const std::function<void(cairo_t*)>& draw);

// A drawing in colours of its own whose ink a clip's edge crosses within a device pixel, drawn
// into pixels and painted from them as kept ones are, keeping nothing. Cairo clips glyphs drawn
// as they are to whole pixels, where it paints pixels by how much of each the clip covers: so
// drawn, a text cut by a clip shows what its kept pixels, or a layer holding it, show. False,
// having drawn nothing, where the clip leaves the pixels it draws on whole, or it is not drawn
// over or too large: it is then drawn as it is. `ink` is asked only where a clip may cut it.
bool paintWhereClipCutsPixels(DrawContext& dc, const PixelPlace& place, const std::function<Rect()>& ink,
                              const std::function<void(cairo_t*)>& draw);

}  // namespace ui
