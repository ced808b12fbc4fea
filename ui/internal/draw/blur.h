#pragma once
// Gaussian blur of an image surface in place, approximated by three box blurs per direction.

#include <cairo.h>

namespace ui {

// `sigma` in device pixels. The surface must be an ARGB32 or A8 image surface.
void gaussianBlur(cairo_surface_t* surface, double sigma);

}  // namespace ui
