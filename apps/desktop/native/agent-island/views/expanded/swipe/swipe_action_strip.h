#pragma once
// The coloured strip behind a swiped card: mark read on the left while the card moves right,
// archive on the right while it moves left. Only the part the card has uncovered shows; it is
// brighter once the swipe is armed. It is a button for assistive technology, which cannot
// swipe; the pointer's clicks reach the gesture layer above it instead.

#include <functional>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "ui/geometry.h"
#include "ui/view.h"

namespace notchbar {

struct SwipeActionStrip {
  AgentIslandStrings strings;
  double offset = 0;  // the card's
  bool armed = false;
  ui::Size size;  // the row's
  std::function<void()> commit;
};

ui::View swipeActionStrip(const SwipeActionStrip& strip);

}  // namespace notchbar
