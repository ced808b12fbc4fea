// The chart as a view: which position the pointer picks as it moves over and off the chart, and
// what the drawn pixels show of the stacking, the line and the selection.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/chart/chart_view.h"
#include "ui/render.h"
#include "ui/tests/dump_queries.h"
#include "ui/tests/host_fixture.h"

namespace ui::chart {
namespace {

const Color kRed = Color::rgb(1, 0, 0), kGreen = Color::rgb(0, 1, 0), kBlue = Color::rgb(0, 0, 1);

// Five days 100 pt apart in a chart of 400 × 100 at (20, 10) of a larger host.
Chart fiveDays() {
  Chart s;
  s.xs = {0, 1, 2, 3, 4};
  s.areas = {{"red", {2, 2, 2, 2, 2}, kRed}, {"green", {3, 3, 3, 3, 3}, kGreen}, {"blue", {4, 4, 4, 4, 4}, kBlue}};
  s.yTop = 10;
  return s;
}

class ChartHover : public ::ui::testing::HostTest {
 protected:
  void SetUp() override {
    show(zStack({chartView(fiveDays(), [this](std::optional<std::size_t> p) { heard.push_back(p); })
                     .frame(400, 100)
                     .position(220, 60)}),
         {500, 200});
    settle();
  }
  void move(double x, double y) {
    host().pointer({PointerPhase::moved, {x, y}});
    settle();
  }
  std::vector<std::optional<std::size_t>> heard;
};

TEST_F(ChartHover, ThePointerPicksTheNearestDayAndLeavingTheChartSaysSo) {
  struct Step {
    const char* where;
    double x, y;
    std::optional<std::size_t> told;
  };
  const Step steps[] = {
      {"first day", 20, 60, 0},
      {"last day", 420, 60, 4},
      {"a third of the way from day 1 to day 2", 153, 20, 1},
      {"past the middle of day 2 and day 3", 271, 100, 3},
      {"midway between day 0 and day 1", 70, 60, 0},
      {"outside the chart", 470, 60, std::nullopt},
  };
  for (const Step& step : steps) {
    heard.clear();
    move(step.x, step.y);
    ASSERT_FALSE(heard.empty()) << step.where;
    EXPECT_EQ(heard.back(), step.told) << step.where;
  }
}

TEST(ChartPixels, TheSeriesStackInOrderAndTheSelectionDrawsItsRuleAndDot) {
  Chart chart = fiveDays();
  chart.line = LineSeries{{9, 9, 9, 9, 9}, Color::black(), {}};
  chart.selection = 2;
  chart.marks.rule = Color::black();
  chart.marks.dot = Color::black();
  const Bitmap bitmap = RenderTree::layout(chartView(chart), {400, 100}).rasterize(2);
  // y = 100 − 10 × value: red from 100 to 80, green to 50, blue to 10, clear above; the rule
  // at x 200 and the dot on the line at (200, 10). Points, read at scale 2.
  struct Probe {
    int x, y;
    Rgba colour;
  };
  const Probe probes[] = {{50, 90, {1, 0, 0, 1}}, {50, 65, {0, 1, 0, 1}}, {50, 30, {0, 0, 1, 1}}, {50, 4, {0, 0, 0, 0}},
                          {200, 30, {0, 0, 0, 1}}, {200, 10, {0, 0, 0, 1}}};
  for (const Probe& p : probes) {
    const Rgba at = bitmap.at(2 * p.x, 2 * p.y);
    EXPECT_NEAR(at.r, p.colour.r, 0.02) << p.x << "," << p.y;
    EXPECT_NEAR(at.g, p.colour.g, 0.02) << p.x << "," << p.y;
    EXPECT_NEAR(at.b, p.colour.b, 0.02) << p.x << "," << p.y;
    EXPECT_NEAR(at.a, p.colour.a, 0.02) << p.x << "," << p.y;
  }
}

TEST(ChartLabels, EachLabelHangsFromThePlotsBottomCentredOnItsDay) {
  Chart chart = fiveDays();
  chart.axisLabels = {{0, "Mon"}, {2, "Wed"}, {4, "Fri"}};
  const base::Json dump = RenderTree::layout(chartView(chart), {400, 100}).dump();
  const double plotBottom = 100 - chart.axis.height;
  for (const auto& [text, x] : {std::pair{"Mon", 0.0}, std::pair{"Wed", 200.0}, std::pair{"Fri", 400.0}}) {
    const Rect r = ::ui::testing::frameOf(::ui::testing::textNode(dump, text));
    EXPECT_NEAR(r.midX(), x, 0.01) << text;
    EXPECT_NEAR(r.minY(), plotBottom, 0.01) << text;
  }
}

}  // namespace
}  // namespace ui::chart
