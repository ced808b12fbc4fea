#pragma once
// Where placed views draw, worked out once for a list of placed children and kept with it: the
// culling of views outside a clip and the bounds of layers ask a view's children for where their
// subtrees draw instead of walking those subtrees again at every level and every frame. Internal
// to the kit.

#include <cairo.h>

#include <vector>

#include "ui/geometry.h"

namespace ui {

struct RenderNode;
struct DrawStats;
class PlacedChildren;

// Anti-aliased edges, and clips rounded out to whole points, reach a little past what a view
// says it draws.
inline constexpr double kEdgeSlack = 4;

// Where one placed child draws.
struct PlacedExtent {
  Rect ink;  // inkBounds of the child
  // All the child and its subtree may draw, in the space its parent places it in, through the
  // child's own effect and grown by the edges antialiasing and whole-point clips reach; for a view
  // moved by the clock, all its motion reaches. Unknown where only a walk can tell: a view whose
  // drawing or motion has no bound.
  Rect drawn;
  bool drawnKnown = true;
  int views = 1;             // in the child's subtree, itself included (at most kManyViews)
  bool layerAnimated = false;  // whether a layer animation, drawn from the clock, lies in it
};

struct ChildrenExtents {
  std::vector<PlacedExtent> each;  // in the children's order
  Rect drawn;                      // around all of each's, when all are known
  bool drawnKnown = true;
  int views = 0;  // in all their subtrees (at most kManyViews)
  bool layerAnimated = false;
};

// Counts of views stop here.
inline constexpr int kManyViews = 1 << 20;

// The extents of `children`, worked out on first use and kept with the list until it changes.
// `stats`, when given, counts the views whose extent is worked out.
const ChildrenExtents& extentsOf(const PlacedChildren& children, DrawStats* stats = nullptr);

// inkBounds of `node` from its children's extents (none for no children).
Rect inkBounds(const RenderNode& node, const ChildrenExtents* children);

// The rectangle around both.
Rect unite(const Rect& a, const Rect& b);

// Whether the two share a point, edges included.
bool overlaps(const Rect& a, const Rect& b);

// What the clip of `cr` leaves to be seen, in its user space.
Rect seenThroughClip(cairo_t* cr);

}  // namespace ui
