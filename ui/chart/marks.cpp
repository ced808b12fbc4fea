#include "ui/chart/marks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/chart/monotone.h"

namespace ui::chart {
namespace {

double valueAt(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }

std::vector<Point> pointsAlong(const std::vector<std::size_t>& order, const LinearScale& x, const LinearScale& y,
                               std::span<const double> xs, const std::vector<double>& values) {
  std::vector<Point> points;
  points.reserve(order.size());
  for (std::size_t i : order) points.push_back({x(xs[i]), y(valueAt(values, i))});
  return points;
}

// The band's top edge left to right, then its bottom edge back, both through the same curve.
Path bandOutline(const std::vector<Point>& top, const std::vector<Point>& bottom) {
  Path path;
  if (top.empty()) return path;
  if (top.size() == 1) {
    path.moveTo(top.front());
    path.lineTo(bottom.front());
    path.closeSubpath();
    return path;
  }
  appendSegments(path, monotoneSegments(top));
  appendSegments(path, monotoneSegments(bottom), true);
  path.closeSubpath();
  return path;
}

}  // namespace

std::vector<Band> stack(std::span<const AreaSeries> areas, std::size_t count) {
  std::vector<Band> bands;
  bands.reserve(areas.size());
  std::vector<double> base(count, 0.0);
  for (const AreaSeries& series : areas) {
    Band band{base, base};
    for (std::size_t i = 0; i < count; ++i) band.upper[i] += valueAt(series.values, i);
    base = band.upper;
    bands.push_back(std::move(band));
  }
  return bands;
}

std::size_t nearestIndex(std::span<const double> xs, double x) {
  std::size_t best = 0;
  double bestDistance = INFINITY;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double distance = std::abs(xs[i] - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::vector<std::size_t> orderOfX(std::span<const double> xs) {
  std::vector<std::size_t> order(xs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
  return order;
}

ChartLayout layoutChart(const Chart& chart, Size size) {
  ChartLayout out;
  const std::size_t n = chart.xs.size();
  const double axisBand = chart.axisLabels.empty() ? 0 : chart.axis.height;
  out.plot = {0, 0, std::max(0.0, size.width), std::max(0.0, size.height - axisBand)};
  out.x = spanning(chart.xs, out.plot.minX(), out.plot.maxX());
  out.y = {0, chart.yTop, out.plot.maxY(), out.plot.minY()};
  out.bands = stack(chart.areas, n);

  const std::vector<std::size_t> order = orderOfX(chart.xs);
  out.areas.reserve(out.bands.size());
  for (const Band& band : out.bands) {
    out.areas.push_back(bandOutline(pointsAlong(order, out.x, out.y, chart.xs, band.upper),
                                    pointsAlong(order, out.x, out.y, chart.xs, band.lower)));
  }
  if (chart.line) out.line = monotonePath(pointsAlong(order, out.x, out.y, chart.xs, chart.line->values));

  if (chart.selection && *chart.selection < n) {
    const std::size_t s = *chart.selection;
    const double x = out.x(chart.xs[s]);
    out.rule = std::pair{Point{x, out.plot.minY()}, Point{x, out.plot.maxY()}};
    const double top = chart.line ? valueAt(chart.line->values, s) : out.bands.empty() ? 0 : out.bands.back().upper[s];
    out.dot = Point{x, out.y(top)};
  }

  for (const AxisLabel& label : chart.axisLabels) {
    if (label.index >= n) continue;
    const double at = chart.xs[label.index];
    // A mark shows the text of the first label at its value.
    const auto first = std::find_if(chart.axisLabels.begin(), chart.axisLabels.end(),
                                    [&](const AxisLabel& l) { return l.index < n && chart.xs[l.index] == at; });
    out.labels.push_back({out.x(at), first->text});
  }
  return out;
}

std::size_t positionAt(const Chart& chart, const ChartLayout& layout, Point p) {
  return nearestIndex(chart.xs, layout.x.invert(p.x));
}

}  // namespace ui::chart
