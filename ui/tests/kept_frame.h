#pragma once
// A frame drawn as a host draws it, with what its earlier frames kept, against the same tree
// drawn afresh: kept layers must show what drawing every view again shows.

#include <cairo.h>

#include <string>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/tests/channel_gap.h"

namespace ui {

struct KeptFrame {
  DrawStats stats;
  int apart = 0;  // from the same tree drawn afresh: the largest difference of one channel, 0 to 255
};

// Draws the placed `root` at `scale` through `memory`, ending the frame.
inline KeptFrame drawKeptAgainstFresh(const RenderNode& root, Size size, double scale, DrawMemory& memory) {
  const Bitmap fresh = rasterizeTree(root, size, scale);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fresh.width, fresh.height));
  KeptFrame out;
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    drawTree(root, cr.get(), scale, &memory, &out.stats);
  }
  memory.endFrame();
  out.apart = largestChannelGap(surface.get(), fresh);
  return out;
}

// A row for a list whose rows are kept: a rounded ground, a dot and a label, `size` large and
// known by its label.
inline View keptRowCard(const std::string& label, Size size, Color ground = Color::hex(0x404040)) {
  return zStack({fill(Shape::roundedRectangle(8), ground),
                 fill(Shape::circle(), Color::hex(0x30a0ff)).frame(12, 12).offset(8, 14),
                 text(label).foregroundColor(Color::white(1)).offset(28, 12)},
                Alignment::topLeading())
      .frame(size.width, size.height, Alignment::topLeading())
      .id(label);
}

// `count` such rows, labelled "Row 0" onwards.
inline std::vector<View> keptRowCards(int count, Size size) {
  std::vector<View> all;
  for (int i = 0; i < count; ++i) all.push_back(keptRowCard("Row " + std::to_string(i), size));
  return all;
}

}  // namespace ui
