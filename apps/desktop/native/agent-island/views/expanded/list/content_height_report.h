#pragma once
// What the expanded list tells the host of its measured height: whole points rounded up, and
// only a change of a point or more from what it told last. The host echoes the value back as
// the state's measured height, which sizes the island; so a report that differs only in a
// fraction of a point would resize the island for nothing.

#include <optional>

namespace notchbar {

// The height to report for `measured`, or none: none for no height (0, below 0, not a number,
// not finite) and none within a point of `lastReported`.
std::optional<double> contentHeightToReport(double measured, double lastReported);

}  // namespace notchbar
