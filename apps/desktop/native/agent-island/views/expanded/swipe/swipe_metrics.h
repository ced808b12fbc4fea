#pragma once
// The distances and times of swiping a completed session's card away.

#include <algorithm>

#include "ui/animation.h"

namespace notchbar::swipe {

// Width of the action strip's label and of a half-open card.
inline constexpr double kReveal = 80;
// Least distance a released card must have moved to stay half open.
inline constexpr double kOpenMinimum = 24;
// Movement before a gesture is known to be sideways or up and down.
inline constexpr double kAxisDistance = 6;
// A wheel without phases has ended this long after its last tick.
inline constexpr double kWheelEndDelay = 0.15;
// The committed card slides out over this, and a failed one comes back over it.
inline constexpr double kSlideDuration = 0.12;
// From the commit to asking the host; the row folds meanwhile.
inline constexpr double kActionDelay = 0.22;
inline constexpr double kFoldWait = 0.12;
inline constexpr double kFoldDuration = 0.1;
inline constexpr double kCornerRadius = 12;

// The card arms once it has moved this far either way.
inline double armThreshold(double rowWidth) { return std::max(0.72 * rowWidth, 140.0); }

// How a released card settles, open or closed.
inline ui::Animation settleSpring() { return ui::Animation::spring(0.3, 0.86); }

}  // namespace notchbar::swipe
