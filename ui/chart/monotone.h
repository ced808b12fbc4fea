#pragma once
// The monotone cubic through a row of points: a smooth curve that passes through every point and
// never rises above or dips below its two neighbours between them, so a chart read between two
// days shows no value that neither day had. Tangents follow Steffen's method.

#include <span>
#include <vector>

#include "ui/path.h"

namespace ui::chart {

struct CubicSegment {
  Point start;
  Point control1;
  Point control2;
  Point end;
  friend bool operator==(const CubicSegment&, const CubicSegment&) = default;
};

// One segment between each two neighbours of `points`, which run in order of x (equal x allowed:
// that step is a straight line). Fewer than two points make no segment.
std::vector<CubicSegment> monotoneSegments(std::span<const Point> points);

// Adds the segments to `path`: a line to where they start (a move when the path is empty), then
// the curves; `reversed` runs them from the last end back to the first start.
void appendSegments(Path& path, std::span<const CubicSegment> segments, bool reversed = false);

// The curve as a path of its own: a move to the first point, then the segments. One point makes a
// move alone, none an empty path.
Path monotonePath(std::span<const Point> points);

}  // namespace ui::chart
