#pragma once
// What drawing one frame worked out that the next frame may use again, kept by whoever draws
// the same views frame after frame (a view host). Internal to the kit.

#include <string>

#include "ui/draw/mask_tiles.h"
#include "ui/node.h"
#include "ui/recent_cache.h"

namespace ui {

// A shadow's coverage, blurred, and where its layer lay.
struct BlurredLayer {
  Offscreen layer;
  SurfacePtr coverage;
  Point origin;  // the device position, on the pixel grid, of the shadowed view's corner in the layer
  MaskPaintMemory painted;  // what painting the coverage worked out
};

class DrawMemory {
 public:
  // Blurred shadow masks, by the shadow's identity, the device transform and its layer's
  // content (layerFingerprint): kept while nothing that shapes them changes.
  RecentCache<BlurredLayer> shadows;
  void endFrame() { shadows.endRound(); }
};

// Everything about a placed subtree that its drawing depends on: kinds, frames (from the
// subtree's own corner, so a layer that only moves keeps its fingerprint), what each view shows,
// and the values the view host animates.
std::string layerFingerprint(const RenderNode& node);

}  // namespace ui
