#pragma once
// The two ways through a node that moves its children by a shift (a scroll view's offset, an
// offset modifier): a point from the parent's space into the children's, and what the children
// draw back into the parent's.

#include "ui/geometry.h"

namespace ui {

inline bool intoShiftedChildren(Point shift, Point& p) {
  p = {p.x - shift.x, p.y - shift.y};
  return true;
}

inline bool outOfShiftedChildren(Point shift, Rect& r) {
  r = r.offsetBy(shift.x, shift.y);
  return true;
}

}  // namespace ui
