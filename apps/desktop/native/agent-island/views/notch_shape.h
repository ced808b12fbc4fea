#pragma once
// The island's outline: a body hanging from the screen's top edge, flat along the top, whose
// upper corners flare out into the menu bar with concave shoulders and whose lower corners are
// rounded. The flare and the lower radius animate; the least height changes at once.

#include <vector>

#include "ui/geometry.h"
#include "ui/path.h"
#include "ui/shape.h"

namespace notchbar {

struct NotchShape {
  double topExtension = 0;  // how far the top edge reaches beyond the rectangle on each side
  double bottomRadius = 0;  // requested radius of the two lower corners
  double minHeight = 0;     // the outline reaches at least this far below the rectangle's top

  // The closed outline in `rect` (y down), clockwise from the top left. It reaches beyond the
  // rectangle's sides along the top, and below its bottom when the rectangle is shorter than
  // the least height.
  ui::Path path(const ui::Rect& rect) const;
  // The parts of `rect` the outline covers whole: all but the lower corners.
  std::vector<ui::Rect> interior(const ui::Rect& rect) const;
  // As a shape of the view kit, whose animatable data is (topExtension, bottomRadius).
  ui::Shape shape() const;
};

}  // namespace notchbar
