#pragma once
// A source's usage as concentric rings, outermost first: each a faint track with a coloured arc
// that fills clockwise from twelve o'clock to the ring's fraction. The arcs grow in one after
// another from the outside whenever the rings come on screen and whenever the replay token
// moves on (each opening of the panel), and land at once under Reduce Motion.

#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/path.h"
#include "ui/view.h"

namespace statusdock::panel {

struct RingsGeometry {
  static constexpr double kDefaultSize = 195;
  static constexpr double kGap = 3;
  static constexpr double kMargin = 3;
  static constexpr double kStagger = 0.06;  // seconds between two rings' starts

  // The band width for `count` rings in a square of `size`, in whole points.
  static double lineWidth(double size, std::size_t count);
  // How far ring `index` (0 the outermost) is inset from each side of the square.
  static double inset(std::size_t index, double lineWidth);
};

// The region an arc of `progress` (0…1 of the circle) covers in `r`: a band `lineWidth` wide
// centred on the largest circle that keeps it inside, from twelve o'clock clockwise, its round
// ends included in the fraction. Empty below 0.0005 (and for a circle too small for its band);
// from 0.9995 a closed ring. A fillable outline, not a centre line.
ui::Path ringArcPath(const ui::Rect& r, double progress, double lineWidth);

// `replayToken` moving on replays the fill.
ui::View ringsView(const std::vector<MBRing>& rings, int replayToken, double size = RingsGeometry::kDefaultSize);

}  // namespace statusdock::panel
