#pragma once
// Where a scroll gesture takes a position along an axis, and where a scroll view keeps that
// position. Internal to the kit's scroll views.

#include <algorithm>

#include "ui/component.h"
#include "ui/input.h"
#include "ui/view.h"

namespace ui {

// The state a scroll view (the plain one or the windowed list) keeps its position in when it is
// given none to follow.
inline const StateKey<double> kScrollPosition{"position"};

// Natural scrolling: fingers moving down bring the content down, towards its start.
inline double scrolled(double position, const ScrollEvent& e, Axis axis, double most) {
  const double delta = axis == Axis::horizontal ? e.dx : e.dy;
  return std::clamp(position - delta, 0.0, std::max(0.0, most));
}

}  // namespace ui
