// The chart's arithmetic: scales, the monotone curve, stacking, the nearest position, and where a
// chart's marks land in its plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/chart/marks.h"
#include "ui/chart/monotone.h"
#include "ui/chart/scale.h"

namespace ui::chart {
namespace {

Point bezier(const CubicSegment& s, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * s.start.x + b * s.control1.x + c * s.control2.x + d * s.end.x,
          a * s.start.y + b * s.control1.y + c * s.control2.y + d * s.end.y};
}

// The points a path passes through: where it moves, lines and curves end.
std::vector<Point> nodesOf(const Path& path) {
  std::vector<Point> out;
  for (const Path::Element& e : path.elements()) {
    if (e.kind == Path::Element::Kind::move || e.kind == Path::Element::Kind::line) out.push_back(e.p1);
    if (e.kind == Path::Element::Kind::cubic) out.push_back(e.p3);
  }
  return out;
}

TEST(LinearScale, MapsAndReadsBackIncludingReversedAndDegenerateDomains) {
  struct Case {
    LinearScale scale;
    double value;
    double position;
  };
  const Case cases[] = {
      {{0, 10, 0, 100}, 2.5, 25},     // forward
      {{0, 10.8, 80, 0}, 10.8, 0},    // a y axis: the top of the domain at the top of the plot
      {{0, 10.8, 80, 0}, 0, 80},      // and zero at the bottom
      {{0, 10, 0, 100}, 12, 120},     // beyond the domain, beyond the range
      {{5, 5, 0, 100}, 5, 50},        // one value: the middle
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.scale(c.value), c.position) << c.value;
    EXPECT_DOUBLE_EQ(c.scale.invert(c.position), c.value) << c.position;
  }
  EXPECT_EQ(spanning(std::vector<double>{30, 10, 20}, 0, 1), (LinearScale{10, 30, 0, 1}));
  EXPECT_EQ(spanning({}, 0, 1), (LinearScale{0, 0, 0, 1}));
}

// Data a curve through the points could overshoot: a spike, a plateau meeting a slope, a step,
// uneven spacing and two points at one x.
TEST(MonotoneCurve, PassesThroughEveryPointAndStaysBetweenNeighbours) {
  const std::vector<std::vector<Point>> rows = {
      {{0, 0}, {1, 0}, {2, 10}, {3, 0}, {4, 0}},
      {{0, 5}, {1, 5}, {2, 5}, {3, 1}, {4, 9}},
      {{0, 0}, {1, 0}, {2, 8}, {3, 8}, {4, 8}},
      {{0, 1}, {0.2, 9}, {3, 2}, {3.1, 2.5}, {9, 0}},
      {{0, 1}, {1, 4}, {1, 6}, {2, 2}},
      {{0, 3}, {5, 7}},
  };
  for (const auto& points : rows) {
    const std::vector<CubicSegment> segments = monotoneSegments(points);
    ASSERT_EQ(segments.size(), points.size() - 1);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const CubicSegment& s = segments[i];
      EXPECT_EQ(s.start, points[i]);
      EXPECT_EQ(s.end, points[i + 1]);
      const double low = std::min(s.start.y, s.end.y), high = std::max(s.start.y, s.end.y);
      double lastX = s.start.x;
      for (int k = 1; k <= 50; ++k) {
        const Point p = bezier(s, k / 50.0);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_GE(p.y, low - 1e-9) << "segment " << i << " at " << k;
        EXPECT_LE(p.y, high + 1e-9) << "segment " << i << " at " << k;
        EXPECT_GE(p.x, lastX - 1e-9) << "segment " << i << " turns back";
        lastX = p.x;
      }
    }
  }
}

TEST(MonotoneCurve, IsSmoothWhereTheDataKeepsRisingAndFewPointsMakeNoCurve) {
  // A rising row: the tangent at an inner point is shared by the two segments that meet there.
  const std::vector<Point> rising = {{0, 0}, {1, 1}, {2, 4}, {3, 9}};
  const auto segments = monotoneSegments(rising);
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    const Point in = segments[i].control2, at = segments[i].end, out = segments[i + 1].control1;
    EXPECT_NEAR((at.y - in.y) / (at.x - in.x), (out.y - at.y) / (out.x - at.x), 1e-9) << i;
    EXPECT_GT(out.y, at.y);  // not flattened: the curve keeps rising through the point
  }
  EXPECT_TRUE(monotonePath(std::vector<Point>{}).empty());
  EXPECT_EQ(monotonePath(std::vector<Point>{{1, 2}}).elements().size(), 1u);
  EXPECT_TRUE(monotoneSegments(std::vector<Point>{{1, 2}}).empty());
}

TEST(Stack, EachSeriesStandsOnTheOnesBeforeItAndAMissingValueCountsAsNothing) {
  const std::vector<AreaSeries> areas = {{"codex", {2, 0, 1}, Color::black()},
                                         {"claude-code", {1, 3, 0}, Color::black()},
                                         {"pi", {4, 1}, Color::black()}};
  const std::vector<Band> bands = stack(areas, 3);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0], (Band{{0, 0, 0}, {2, 0, 1}}));
  EXPECT_EQ(bands[1], (Band{{2, 0, 1}, {3, 3, 1}}));
  EXPECT_EQ(bands[2], (Band{{3, 3, 1}, {7, 4, 1}}));
}

TEST(NearestIndex, PicksTheClosestPositionAndTheEarlierOfTwoEquallyClose) {
  const std::vector<double> xs = {10, 20, 30, 40};
  struct Case {
    double x;
    std::size_t expected;
  };
  for (const Case& c : {Case{10, 0}, Case{40, 3}, Case{24, 1}, Case{26, 2}, Case{25, 1}, Case{-100, 0}, Case{900, 3}}) {
    EXPECT_EQ(nearestIndex(xs, c.x), c.expected) << c.x;
  }
  EXPECT_EQ(nearestIndex({}, 5), 0u);
  // Out of order, as a day that cannot be read places itself.
  EXPECT_EQ(nearestIndex(std::vector<double>{30, 10, 20}, 12), 1u);
}

class Layout : public ::testing::Test {
 protected:
  Chart sample() const {
    Chart s;
    s.xs = {0, 1, 2, 3};
    s.areas = {{"a", {1, 2, 0, 4}, Color::black()}, {"b", {2, 0, 1, 1}, Color::black()}};
    s.line = LineSeries{{3, 2, 1.5, 5}, Color::black(), {}};
    s.yTop = 10;
    return s;
  }
};

// A plot 300 × 100: x at 0, 100, 200, 300; y = 100 − 10 × value.
TEST_F(Layout, TheAreasAndTheLinePassThroughTheStackedValuesAndTheTotalsAtEachPosition) {
  const ChartLayout layout = layoutChart(sample(), {300, 100});
  EXPECT_EQ(layout.plot, (Rect{0, 0, 300, 100}));
  ASSERT_EQ(layout.areas.size(), 2u);
  // Each outline: its top edge left to right, then its bottom edge right to left.
  struct Expected {
    std::vector<double> top, bottom;
  };
  const Expected expected[] = {{{1, 2, 0, 4}, {0, 0, 0, 0}}, {{3, 2, 1, 5}, {1, 2, 0, 4}}};
  for (std::size_t k = 0; k < 2; ++k) {
    const std::vector<Point> nodes = nodesOf(layout.areas[k]);
    ASSERT_EQ(nodes.size(), 8u) << k;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(nodes[i].x, 100.0 * i);
      EXPECT_DOUBLE_EQ(nodes[i].y, 100 - 10 * expected[k].top[i]) << k << " top at " << i;
      EXPECT_DOUBLE_EQ(nodes[7 - i].x, 100.0 * i);
      EXPECT_DOUBLE_EQ(nodes[7 - i].y, 100 - 10 * expected[k].bottom[i]) << k << " bottom at " << i;
    }
  }
  const std::vector<Point> line = nodesOf(layout.line);
  const std::vector<Point> totals = {{0, 70}, {100, 80}, {200, 85}, {300, 50}};
  EXPECT_EQ(line, totals);
}

TEST_F(Layout, ASelectionMarksItsPositionOnTheLineAndOnlyInsideTheData) {
  struct Case {
    std::optional<std::size_t> selection;
    std::optional<Point> dot;
  };
  for (const Case& c : {Case{0, Point{0, 70}}, Case{3, Point{300, 50}}, Case{4, std::nullopt}, Case{std::nullopt, std::nullopt}}) {
    Chart s = sample();
    s.selection = c.selection;
    const ChartLayout layout = layoutChart(s, {300, 100});
    EXPECT_EQ(layout.dot, c.dot);
    EXPECT_EQ(layout.rule.has_value(), c.dot.has_value());
    if (layout.rule) {
      EXPECT_EQ(*layout.rule, (std::pair{Point{c.dot->x, 0}, Point{c.dot->x, 100}}));
    }
  }
  // Without a line the dot sits on the top of the stack.
  Chart s = sample();
  s.line.reset();
  s.selection = 1;
  EXPECT_EQ(layoutChart(s, {300, 100}).dot, (Point{100, 80}));
}

TEST_F(Layout, PositionsOutOfOrderAreJoinedInOrderOfX) {
  Chart s = sample();
  s.xs = {0, 3, 1, 2};  // position 1 lies last along x
  const ChartLayout layout = layoutChart(s, {300, 100});
  const std::vector<Point> line = nodesOf(layout.line);
  const std::vector<Point> expected = {{0, 70}, {100, 85}, {200, 50}, {300, 80}};
  EXPECT_EQ(line, expected);
  EXPECT_EQ(positionAt(s, layout, {290, 10}), 1u);
}

TEST_F(Layout, AxisLabelsTakeABandUnderThePlotAndAMarkShowsTheFirstLabelAtItsValue) {
  Chart s = sample();
  s.xs = {0, 1, 1, 3};
  s.axisLabels = {{0, "first"}, {1, "one"}, {2, "two"}, {9, "outside"}};
  const ChartLayout layout = layoutChart(s, {300, 100});
  EXPECT_EQ(layout.plot, (Rect{0, 0, 300, 100 - s.axis.height}));
  const std::vector<PlacedLabel> expected = {{0, "first"}, {100, "one"}, {100, "one"}};
  EXPECT_EQ(layout.labels, expected);
}

TEST_F(Layout, NoDataDrawsNothingAndAnyPointReadsAsPositionZero) {
  Chart s = sample();
  s.xs.clear();
  s.selection = 0;
  const ChartLayout layout = layoutChart(s, {300, 100});
  for (const Path& area : layout.areas) EXPECT_TRUE(area.empty());
  EXPECT_TRUE(layout.line.empty());
  EXPECT_FALSE(layout.dot);
  EXPECT_EQ(positionAt(s, layout, {150, 50}), 0u);
}

}  // namespace
}  // namespace ui::chart
