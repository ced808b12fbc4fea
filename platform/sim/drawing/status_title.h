#pragma once
// A status button's title as the status bar sets it: the system face (Inter) at the title's
// size, with tabular figures when it asks for monospaced digits and its baseline offset,
// shaped by Pango. One font map of its own, callable from any thread.

#include <cairo.h>

#include "platform/status_item.h"

namespace platform::sim {

// The title's advance width in points; 0 for an empty title.
double statusTitleWidth(const app::AttributedTitle& title);

// Draws the title with its left end at `x` points, centred in a bar `height` points high, in
// the menu bar's ink, `scale` pixels per point.
void drawStatusTitle(cairo_t* cr, const app::AttributedTitle& title, double x, double height, double scale, bool dark);

}  // namespace platform::sim
