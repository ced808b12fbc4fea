#pragma once
// What drawing one frame worked out that the next frame may use again, kept by whoever draws
// the same views frame after frame (a view host). Internal to the kit.

#include <functional>
#include <optional>
#include <string>

#include "ui/draw/shadow_cache.h"
#include "ui/node.h"
#include "ui/recent_cache.h"

namespace ui {

// A placed subtree drawn into a layer of its own, with the transform it was drawn at. The copy of
// the placed view holds its children, so a view that shows the very same children (not equal
// ones: the same placed list) draws what the layer holds.
struct KeptLayer {
  RenderNode placed;
  cairo_matrix_t device{};
  std::optional<Offscreen> layer;  // none until the subtree has shown alike on two frames running
};

class DrawMemory {
 public:
  // Blurred shadow masks, kept while nothing that shapes them changes.
  ShadowCache shadows;
  // Subtrees drawn from layers (drawKeptLayer), by the placed view.
  RecentCache<KeptLayer> layers;
  void endFrame() {
    shadows.endRound();
    layers.endRound();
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

// Everything about a placed subtree that its drawing depends on: kinds, frames (from the
// subtree's own corner, so a layer that only moves keeps its fingerprint), what each view shows,
// and the values the view host animates.
std::string layerFingerprint(const RenderNode& node);

}  // namespace ui
