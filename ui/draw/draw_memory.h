#pragma once
// What drawing one frame worked out that the next frame may use again, kept by whoever draws
// the same views frame after frame (a view host). Internal to the kit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/draw/kept_pixels.h"
#include "ui/draw/shadow_cache.h"
#include "ui/node.h"
#include "ui/recent_cache.h"

namespace ui {

struct PlacedExtent;

// A placed subtree drawn into a layer of its own, with the transform it was drawn at. The copy of
// the placed view holds its children, so a view that shows the very same children (not equal
// ones: the same placed list) draws what the layer holds.
struct KeptLayer {
  RenderNode placed;
  cairo_matrix_t device{};
  std::optional<Offscreen> layer;  // none until the subtree has shown alike on two frames running
  std::uint64_t firstSeen = 0;     // the frame (DrawMemory::frame) it was first seen alike on
  bool refused = false;            // it draws other than over what is beneath: no layer shows it
  // The views of `placed`, held while its layer is kept (rows, placedAlike), or none.
  std::vector<std::shared_ptr<const Node>> views;
};

class DrawMemory {
 public:
  // Blurred shadow masks, kept while nothing that shapes them changes.
  ShadowCache shadows;
  // Subtrees drawn from layers (drawKeptLayer), by the placed view.
  RecentCache<KeptLayer> layers;
  // Leaf drawings painted from their pixels (paintKept), by what they draw.
  RecentCache<KeptPixels> pixels;
  // Frames ended so far: a subtree drawn twice in one frame (on either side of a curved clip's
  // edge) has not yet shown alike on two frames.
  std::uint64_t frame = 0;
  // Device pixels painted from kept layers so far: what painting them costs, for tests to weigh.
  std::uint64_t layerPixelsPainted = 0;
  void endFrame() {
    shadows.endRound();
    layers.endRound();
    pixels.endRound();
    ++frame;
  }
};

// Draws `node` as `draw` would, within `bounds` (grown by a pixel for antialiasing): from a layer
// drawn on an earlier frame where the same placed subtree is drawn at the same scale and the same
// place within a pixel, so that a costly subtree that stays as it was (a clip along a curve, which
// Cairo paints through a mask) costs one paint of its pixels. A subtree is put in a layer only
// once it has shown alike on two frames running, so one that changes at every frame is drawn as
// it is; without `dc.memory`, or inside a faded paint, it is always drawn as it is.
void drawKeptLayer(const RenderNode& node, DrawContext& dc, const Rect& bounds,
                   const std::function<void(DrawContext&)>& draw);

// Draws `node`'s children moved by its childrenShift (an offset). A single child seen moving by
// whole device pixels over the very same placed subtree (a card being swiped) is painted from a
// layer drawn once it has moved, so each step of the move costs one paint of its pixels; one at
// rest, or moving by fractions of a pixel, is drawn as it is.
void drawMovedChildren(const RenderNode& node, DrawContext& dc);

// Draws `row`, a child that drawChildren found showing below a scroll view (DrawContext::
// keepsRowsUpTo): a row that shows alike, at the same scale and the same place within a pixel, as
// on an earlier frame is painted from a layer drawn for it, so a step of scrolling by whole device
// pixels, or an update that changed one row, draws afresh only the rows that are new or changed.
// A child larger than the scroll view shows is no row: it is drawn as it is and its children are
// asked in turn. Layers are kept only for the rows drawn, and dropped a frame after they were
// last drawn.
void drawRow(const RenderNode& row, const PlacedExtent& extent, DrawContext& dc);

// Whether `a`, seen from corner `ca`, draws what `b` draws seen from `cb`: the same views with
// the same frames from their corners, the same animated values and equal environments. Texts
// and the like keep what they worked out while placing, which follows from these. The views
// must be held (holdViews) by whoever keeps `b`, or one freed and another made at its address
// would pass for it.
bool placedAlike(const RenderNode& a, Point ca, const RenderNode& b, Point cb);
// Holds every view of the subtree; false when one is not held by a shared pointer.
bool holdViews(const RenderNode& n, std::vector<std::shared_ptr<const Node>>& out);

// Everything about a placed subtree that its drawing depends on: kinds, frames (from the
// subtree's own corner, so a layer that only moves keeps its fingerprint), what each view shows,
// and the values the view host animates.
std::string layerFingerprint(const RenderNode& node);

}  // namespace ui
