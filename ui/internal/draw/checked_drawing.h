#pragma once
// A frame drawn through what earlier frames kept and, beside it, afresh: what a maintainer turns
// on to tell whether a picture that looks wrong comes from what is kept. Internal to the kit.

#include <cairo.h>

#include "ui/render.h"

namespace ui {

struct RenderNode;
class DrawMemory;

// Draws `root` onto `cr` through `memory` as drawTree does, then afresh onto a copy of what lay
// beneath, with `cr`'s transform and rectangular clip, and compares the two. Only an image
// surface can be read back: onto another, it draws and compares nothing.
DrawnApart drawChecked(const RenderNode& root, cairo_t* cr, double scale, DrawMemory& memory, DrawStats* stats);

}  // namespace ui
