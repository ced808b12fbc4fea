#pragma once
// Drawing through a clip along a curve at the cost of a rectangle clip wherever the drawing lies
// within the shape. Cairo clips along a curve by painting through a coverage mask, which costs
// on every fill, stroke and glyph it touches; the pixels the outline covers whole need no mask.
// Internal to the kit.

#include <functional>
#include <optional>
#include <vector>

#include "ui/geometry.h"
#include "ui/path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace ui {

struct DrawContext;

// Device pixels, whole.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels of `box` split into those within `inside` (a pixel counts only when within one of
// its rectangles) and the rest, each as rectangles that do not overlap.
struct PixelSplit {
  std::vector<PixelRect> inside;
  std::vector<PixelRect> rest;
};
PixelSplit splitPixels(const PixelRect& box, const std::vector<PixelRect>& inside);

// Calls `draw` clipped to `outline` (user space of `dc`), as drawing it once through that clip
// would paint: the pixels the rectangles of `interior` cover whole are drawn with a rectangle
// clip, the rest, where the curve passes, through the outline. Each pixel is drawn by one call
// alone, so what `draw` paints anywhere must not depend on what it painted elsewhere; culling by
// the clip's extents is what makes the calls around the curve cheap. Without a transform that
// keeps rectangles upright, or without an interior, it clips to the outline once.
void drawClippedToOutline(DrawContext& dc, const Path& outline, const std::vector<Rect>& interior,
                          const std::function<void(DrawContext&)>& draw);

// The device pixels that a shape's `interior` (user space under the upright transform `m`) covers
// whole, and the rest of those its outline's `bounds` touch, of those within `seen` alone when
// given; none when `m` turns rectangles or no pixel lies within the interior.
std::optional<PixelSplit> splitAtInterior(const cairo_matrix_t& m, const Rect& bounds, const std::vector<Rect>& interior,
                                          std::optional<PixelRect> seen = std::nullopt);

// The device pixels that what `cr` draws may reach through its clip.
PixelRect pixelsSeenThroughClip(cairo_t* cr);

// `outline` (user space under the upright `m`) as it meets the device pixels of `r`: each curve
// whose control points keep off those pixels becomes the line between its ends. What lies between
// a curve and that line lies within its control points, so every point of `r` is as far inside or
// outside as before and the pixels of `r` are covered alike; a clip to the whole outline would
// have Cairo flatten every curve of it for every paint through the clip.
Path outlineNear(const Path& outline, const cairo_matrix_t& m, const PixelRect& r);

// Whether `cr` clips to whole rectangles at most (none, or rectangles in device space), so that a
// layer painted through the clip blends as the views it holds would, each painted through it.
bool clippedToRectangles(cairo_t* cr);

}  // namespace ui
