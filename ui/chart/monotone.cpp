#include "ui/chart/monotone.h"

#include <algorithm>
#include <cmath>

namespace ui::chart {
namespace {

double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

std::vector<CubicSegment> monotoneSegments(std::span<const Point> points) {
  const std::size_t n = points.size();
  std::vector<CubicSegment> segments;
  if (n < 2) return segments;
  std::vector<double> widths(n - 1), slopes(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    widths[i] = points[i + 1].x - points[i].x;
    slopes[i] = widths[i] > 0 ? (points[i + 1].y - points[i].y) / widths[i] : 0;
  }
  std::vector<double> tangents(n, 0);
  if (n == 2) {
    tangents = {slopes[0], slopes[0]};
  } else {
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double h0 = widths[i - 1], h1 = widths[i];
      if (h0 <= 0 || h1 <= 0) continue;  // a vertical step: flat on both sides of it
      const double s0 = slopes[i - 1], s1 = slopes[i];
      const double p = (s0 * h1 + s1 * h0) / (h0 + h1);
      tangents[i] = (sign(s0) + sign(s1)) * std::min({std::abs(s0), std::abs(s1), 0.5 * std::abs(p)});
    }
    // The ends bend no more than their one neighbour allows; inner tangents are at most twice
    // the end slope, so these keep its sign and stay within three times it.
    if (widths.front() > 0) tangents.front() = (3 * slopes.front() - tangents[1]) / 2;
    if (widths.back() > 0) tangents.back() = (3 * slopes.back() - tangents[n - 2]) / 2;
  }
  segments.reserve(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point a = points[i], b = points[i + 1];
    const double third = widths[i] / 3;
    if (widths[i] <= 0) {
      segments.push_back({a, a, b, b});
      continue;
    }
    segments.push_back({a, {a.x + third, a.y + tangents[i] * third}, {b.x - third, b.y - tangents[i + 1] * third}, b});
  }
  return segments;
}

void appendSegments(Path& path, std::span<const CubicSegment> segments, bool reversed) {
  if (segments.empty()) return;
  const Point first = reversed ? segments.back().end : segments.front().start;
  if (path.empty()) path.moveTo(first);
  else path.lineTo(first);
  if (reversed) {
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) path.curveTo(it->start, it->control2, it->control1);
  } else {
    for (const CubicSegment& s : segments) path.curveTo(s.end, s.control1, s.control2);
  }
}

Path monotonePath(std::span<const Point> points) {
  Path path;
  if (points.empty()) return path;
  path.moveTo(points.front());
  const std::vector<CubicSegment> segments = monotoneSegments(points);
  for (const CubicSegment& s : segments) path.curveTo(s.end, s.control1, s.control2);
  return path;
}

}  // namespace ui::chart
