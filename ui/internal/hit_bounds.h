#pragma once
// Where placed subtrees may take a point, worked out once for a list of placed children and kept
// with it: a hit test passes by the children whose subtrees lie away from the point (the rows of
// a long list other than the one under the pointer) instead of walking each of them. Internal to
// the kit.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/geometry.h"
#include "ui/internal/node.h"

namespace ui {

// All the points one placed child and its subtree may take, in the space its parent places it in
// (before the child's own presentation effect is undone).
struct HitBound {
  enum class Reach : std::uint8_t {
    none,      // it takes no point (it refuses hit testing, or is scaled to nothing)
    within,    // it takes none outside `rect`
    anywhere,  // only a walk can tell: a view whose reach has no bound (a canvas, a motion without one)
  };
  Reach reach = Reach::anywhere;
  Rect rect;
  // False only where the child surely takes no point; a point that is not a number is walked.
  bool mayTake(Point p) const {
    if (reach == Reach::anywhere) return true;
    if (reach == Reach::none) return false;
    return !(p.x < rect.minX() || p.x > rect.maxX() || p.y < rect.minY() || p.y > rect.maxY());
  }
};

struct ChildrenHitBounds {
  std::vector<HitBound> each;  // in the children's order
  HitBound all;                // around all of each's
};

// The hit bounds of `children`, worked out on first use and kept with the list until it changes.
// Safe to ask from several threads at once: the value is built before it is published and never
// changed after, and the caller holds it while it reads.
std::shared_ptr<const ChildrenHitBounds> hitBoundsOf(const PlacedChildren& children);

// How a hit test walks the tree, for tests: whether it passes by the children whose bounds leave
// the point out, and how many views it asked.
struct HitWalk {
  bool pruned = true;
  int visited = 0;
};
std::vector<HitStep> hitPath(const RenderNode& root, Point p, HitWalk& walk);

}  // namespace ui
