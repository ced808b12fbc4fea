#pragma once
// Blurred shadow masks kept from frame to frame by a view host. Internal to the kit.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/internal/draw/mask_tiles.h"
#include "ui/internal/node.h"
#include "ui/internal/recent_cache.h"

namespace ui {

// A shadow's coverage, blurred, and where its layer lay.
struct BlurredLayer {
  Offscreen layer;
  graphics::SurfacePtr coverage;
  Point origin;  // the device position, on the pixel grid, of the shadowed view's corner in the layer
  MaskPaintMemory painted;  // what painting the coverage worked out
};

// A shadow's mask is kept by the shadow's identity, the device transform's scale and turn and the
// blur, and serves while the shadowed content shows the same from its own corner: a row carried
// to another place keeps its shadow. Whether it shows the same is told first from the placed
// views themselves (the same views, placed alike from the corner, in equal environments), which
// costs a few comparisons per view; only where that fails (the views were built again) is the
// content described in full and compared with what it was.
class ShadowCache {
 public:
  // The mask kept for `node`'s shadow, when what it shows has not changed; null otherwise.
  BlurredLayer* find(const RenderNode& node, const cairo_matrix_t& device, double sigma);
  BlurredLayer& store(const RenderNode& node, const cairo_matrix_t& device, double sigma, BlurredLayer blurred);
  // Masks drawn and blurred since the cache was made (each store), which a frame whose shadows
  // all stayed as they were does not add to.
  int drawnAfresh() const { return drawnAfresh_; }
  // Contents described in full to tell whether a kept mask serves: those whose views were
  // built again since it was drawn.
  int describedInFull() const { return describedInFull_; }
  void endRound() { entries_.endRound(); }

 private:
  struct Entry {
    RenderNode placed;  // the shadowed content as it was drawn
    // Its views, held so that none is freed while kept here: a view made later at a freed
    // one's address must not pass for it. Empty when some view could not be held.
    std::vector<std::shared_ptr<const Node>> views;
    std::string fingerprint;  // layerFingerprint(placed), made when first needed
    BlurredLayer blurred;
  };
  RecentCache<Entry> entries_;
  int drawnAfresh_ = 0;
  int describedInFull_ = 0;
};

}  // namespace ui
