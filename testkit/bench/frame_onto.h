#pragma once
// One frame for a drawing benchmark: clears the surface, draws on it and waits for the pixels,
// so each side of a pair pays for the same surface work.

#include <cairo.h>

#include "graphics/gobject_handles.h"

namespace testkit::bench {

template <class Draw>
void frameOnto(cairo_surface_t* surface, Draw draw) {
  graphics::CairoPtr cr(cairo_create(surface));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr.get());
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
  draw(cr.get());
  cairo_surface_flush(surface);
}

}  // namespace testkit::bench
