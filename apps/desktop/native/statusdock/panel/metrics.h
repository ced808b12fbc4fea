#pragma once
// The panel's sizes in points, named where more than one view needs them or where a number
// alone would not say what it measures.

namespace statusdock::panel {

// The row of source cells: inset from the panel's edges, spacing between its cells, and the
// least width a cell can show itself in (its logo's).
inline constexpr double kCellRowInset = 16;
inline constexpr double kCellSpacing = 8;
inline constexpr double kCrowdedCellSpacing = 4;
inline constexpr int kCrowdedCellCount = 7;
inline constexpr double kCellLogoSize = 12;

}  // namespace statusdock::panel
