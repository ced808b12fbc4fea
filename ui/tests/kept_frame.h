#pragma once
// A frame drawn as a host draws it, with what its earlier frames kept, against the same tree
// drawn afresh: kept layers must show what drawing every view again shows.

#include <cairo.h>

#include "ui/draw/draw_memory.h"
#include "ui/draw/gobject_handles.h"
#include "ui/node.h"
#include "ui/render.h"
#include "ui/tests/channel_gap.h"

namespace ui {

struct KeptFrame {
  DrawStats stats;
  int apart = 0;  // from the same tree drawn afresh: the largest difference of one channel, 0 to 255
};

// Draws the placed `root` at `scale` through `memory`, ending the frame.
inline KeptFrame drawKeptAgainstFresh(const RenderNode& root, Size size, double scale, DrawMemory& memory) {
  const Bitmap fresh = rasterizeTree(root, size, scale);
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fresh.width, fresh.height));
  KeptFrame out;
  {
    CairoPtr cr(cairo_create(surface.get()));
    drawTree(root, cr.get(), scale, &memory, &out.stats);
  }
  memory.endFrame();
  out.apart = largestChannelGap(surface.get(), fresh);
  return out;
}

}  // namespace ui
