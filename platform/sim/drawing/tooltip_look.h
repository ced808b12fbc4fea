#pragma once
// How the window server draws a tooltip: the system face (Inter) at 11 points, lines broken
// where the text breaks them and wrapped past a width, on a pale (or, in the dark appearance,
// dark) rounded box with a thin edge. Callable from any thread. They set the whole text they
// are given: the tooltip facet gives them what a screen can hold of a help (tooltip_text.h).

#include <cairo.h>

#include <string>

#include "base/geometry.h"

namespace platform::sim {

// The box a tooltip of `text` takes, in points.
base::Size tooltipSize(const std::string& text);

// Draws the tooltip of `text` filling `box`, in the points of `cr`'s user space.
void drawTooltip(cairo_t* cr, const std::string& text, const base::Rect& box, bool dark);

}  // namespace platform::sim
