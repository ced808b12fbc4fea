#pragma once
// The panel scene (gallery.h) drawn the way a program without the kit would: Cairo paths and
// Pango layouts at hand-worked positions, the same texts, shapes and shadow. The benchmark
// compares the kit against it.

typedef struct _cairo cairo_t;

namespace ui::gallery {

// Draws onto `cr` (user space in device pixels) at `scale` pixels per point; the backdrop casts
// its shadow unless `shadow` is false.
void drawBarePanel(cairo_t* cr, double scale, bool shadow = true);

}  // namespace ui::gallery
