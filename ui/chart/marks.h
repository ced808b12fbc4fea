#pragma once
// What a chart shows, as plain values: the data positions along x, stacked area series, one line,
// the marks of a selected position and the x axis's labels; and where all of it lands in a plot
// of a given size. Pure functions: the chart view (ui/chart/chart_view.h) draws what they work
// out, and tests read it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/chart/scale.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/paint.h"
#include "ui/path.h"

namespace ui::chart {

// One stacked series: a value at each position.
struct AreaSeries {
  std::string key;
  std::vector<double> values;
  Paint paint;  // a gradient is laid out over the plot
  friend bool operator==(const AreaSeries&, const AreaSeries&) = default;
};

struct LineSeries {
  std::vector<double> values;
  Paint paint;
  StrokeStyle style;
  friend bool operator==(const LineSeries&, const LineSeries&) = default;
};

// How a selected position is marked: a rule across the plot's height at its x, and a dot on the
// line (on the top of the stack without a line) ringed in `ring`.
struct SelectionMarks {
  Paint rule = Color::black();
  StrokeStyle ruleStyle{};
  double diameter = 8;
  Paint dot = Color::black();
  Paint ring = Color::whiteColor();
  double ringWidth = 2;
  friend bool operator==(const SelectionMarks&, const SelectionMarks&) = default;
};

// A label under the plot at the x of a position.
struct AxisLabel {
  std::size_t index = 0;
  std::string text;
  friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

struct AxisStyle {
  Font font = Font::system(10);
  Color color = Color::primary();
  double height = 14;  // the band under the plot that the labels take
  friend bool operator==(const AxisStyle&, const AxisStyle&) = default;
};

struct Chart {
  // The data value of each position along x, in any order: the marks join positions in order of
  // x (equal values keep the positions' order).
  std::vector<double> xs;
  // Stacked in list order, the first at the bottom. A series shorter than `xs` counts as 0
  // where it has no value.
  std::vector<AreaSeries> areas;
  std::optional<LineSeries> line;
  // The y domain is 0 … yTop.
  double yTop = 1;
  // A position; one at or past the end of `xs` is not drawn.
  std::optional<std::size_t> selection;
  SelectionMarks marks;
  // Labels whose index lies outside `xs` are left out. Without labels there is no axis band.
  std::vector<AxisLabel> axisLabels;
  AxisStyle axis;
  friend bool operator==(const Chart&, const Chart&) = default;
};

// The bottom and top of one series at each position.
struct Band {
  std::vector<double> lower;
  std::vector<double> upper;
  friend bool operator==(const Band&, const Band&) = default;
};

// The series stacked in order over `count` positions, each on top of the ones before it.
std::vector<Band> stack(std::span<const AreaSeries> areas, std::size_t count);

// The position whose value is nearest `x`; of two equally near the earlier; 0 for none.
std::size_t nearestIndex(std::span<const double> xs, double x);

// The positions in order of x, ties in position order.
std::vector<std::size_t> orderOfX(std::span<const double> xs);

struct PlacedLabel {
  double x = 0;  // the centre of the text, in the chart's own coordinates
  std::string text;
  friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// Everything placed in a chart of a given size, in its own coordinates (origin top left).
struct ChartLayout {
  Rect plot;
  LinearScale x;
  LinearScale y;
  std::vector<Band> bands;
  std::vector<Path> areas;  // one closed outline per series
  Path line;
  // The selected position's rule (top and bottom of the plot at its x) and dot.
  std::optional<std::pair<Point, Point>> rule;
  std::optional<Point> dot;
  std::vector<PlacedLabel> labels;
};

ChartLayout layoutChart(const Chart& chart, Size size);

// The position under a point of the chart: the plot's x scale read back at the point's x
// (also beyond the plot's edges), then the nearest position.
std::size_t positionAt(const Chart& chart, const ChartLayout& layout, Point p);

}  // namespace ui::chart
