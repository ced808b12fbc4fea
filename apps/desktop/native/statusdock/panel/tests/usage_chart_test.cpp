// The usage chart: how its day and data lists are paired and prepared, the marks they make
// (stacked areas and the total line against the data at each day), and the day the pointer
// selects as it moves over the full chart.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/panel/usage_chart.h"
#include "ui/chart/marks.h"
#include "ui/component.h"

namespace statusdock::panel {
namespace {

using namespace std::chrono_literals;

const Fmt& fmt() {
  static Fmt f([] { return Date{}; });
  return f;
}

std::vector<std::string> daysOf(int count) {
  std::vector<std::string> days;
  for (int i = 0; i < count; ++i) days.push_back("2024-05-" + std::to_string(i + 1));
  return days;
}

// Day i spends i on claude-code, 10 + i on codex and 100 + i on pi.
std::vector<MBDaily> dailyOf(int count) {
  std::vector<MBDaily> daily;
  for (int i = 0; i < count; ++i) daily.push_back({{1.0 * i, 10.0 + i, 100.0 + i}, 0, {1000.0 * i, 0, 0}});
  return daily;
}

TEST(UsageChartData, PairsTheTwoListsFromTheirEnds) {
  struct Case {
    int days, daily;
    std::size_t count;
    std::string firstDay;
    double firstClaude;  // the claude-code amount of the oldest plotted day
  };
  const Case cases[] = {
      {30, 28, 28, "2024-05-3", 0},  // the two oldest days have no record
      {28, 30, 28, "2024-05-1", 2},  // the two oldest records have no day
      {5, 5, 5, "2024-05-1", 0},
      {0, 5, 0, "", 0},
  };
  for (const Case& c : cases) {
    const UsageChartData data = usageChartData(daysOf(c.days), dailyOf(c.daily), true, fmt());
    ASSERT_EQ(data.count, c.count) << c.days << "/" << c.daily;
    ASSERT_EQ(data.points.size(), 3 * c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(data.days.front(), c.firstDay);
    EXPECT_EQ(data.days.back(), "2024-05-" + std::to_string(c.days));
    EXPECT_EQ(data.dates.front(), fmt().day(c.firstDay));
    const UsagePoint& claude = data.points[c.count];
    EXPECT_EQ(claude.id, "claude-code-0");
    EXPECT_EQ(claude.value, c.firstClaude);
  }
}

TEST(UsageChartData, BuildsCodexThenClaudeThenPiFromTheListChosen) {
  const std::vector<MBDaily> daily = dailyOf(2);
  const UsageChartData money = usageChartData(daysOf(2), daily, true, fmt());
  std::vector<std::pair<std::string, double>> seen;
  for (const UsagePoint& p : money.points) seen.emplace_back(p.id, p.value);
  const std::vector<std::pair<std::string, double>> expected = {
      {"codex-0", 10}, {"codex-1", 11}, {"claude-code-0", 0}, {"claude-code-1", 1}, {"pi-0", 100}, {"pi-1", 101}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(money.points[2].harness, "claude-code");
  EXPECT_EQ(money.points[3].date, money.dates[1]);

  const UsageChartData tokens = usageChartData(daysOf(2), daily, false, fmt());
  EXPECT_EQ(tokens.points[3].value, 1000);
  EXPECT_EQ(tokens.totals, (std::vector<double>{0, 1000}));
}

TEST(UsageChartData, TotalsTakeTheWholeListAndTheTopLeavesHeadroom) {
  struct Case {
    const char* name;
    std::vector<MBDaily> daily;
    std::vector<double> totals;
    double top;
  };
  const Case cases[] = {
      {"no days", {}, {}, 0.000108},
      {"nothing spent", {{{0, 0, 0}, 0, {}}, {{0, 0, 0}, 0, {}}}, {0, 0}, 0.000108},
      {"largest total 10", {{{1, 2, 3}, 0, {}}, {{4, 5, 1}, 0, {}}}, {6, 10}, 10.8},
      {"a fourth amount counts", {{{1, 1, 1, 2}, 0, {}}}, {5}, 5.4},
      {"a short list", {{{2}, 0, {}}}, {2}, 2.16},
  };
  for (const Case& c : cases) {
    const UsageChartData data =
        usageChartData(daysOf(static_cast<int>(c.daily.size())), c.daily, true, fmt());
    EXPECT_EQ(data.totals, c.totals) << c.name;
    EXPECT_NEAR(data.top, c.top, 1e-12) << c.name;
  }
}

// A day text that names no calendar day is plotted at the date the day parser gives it: the
// current time.
TEST(UsageChartData, ADayThatCannotBeReadIsPlottedAtTheCurrentTime) {
  const Date now = Date{} + std::chrono::duration_cast<Date::duration>(24h * 20000);  // 2024-10-04
  const Fmt withNow([now] { return now; });
  const std::vector<std::string> days = {"2024-05-05", "yesterday", "2024-05-07", "2024-05", ""};
  const UsageChartData data = usageChartData(days, dailyOf(5), true, withNow);
  for (const std::size_t p : {1, 3, 4}) EXPECT_EQ(data.dates[p], now) << days[p];
  EXPECT_EQ(data.dates[0], withNow.day("2024-05-05"));
  EXPECT_LT(data.dates[2], now);
  EXPECT_EQ(data.days[1], "yesterday");
}

std::vector<ui::Point> nodesOf(const ui::Path& path) {
  std::vector<ui::Point> out;
  for (const ui::Path::Element& e : path.elements()) {
    if (e.kind == ui::Path::Element::Kind::cubic) out.push_back(e.p3);
    else if (e.kind != ui::Path::Element::Kind::close) out.push_back(e.p1);
  }
  return out;
}

TEST(UsageChartMarks, AreasStackCodexClaudePiAndTheLineFollowsEachDaysTotal) {
  // Amounts by harness index (claude-code, codex, pi), one day with a fourth amount.
  const std::vector<MBDaily> daily = {
      {{1, 2, 3}, 0, {}}, {{0, 4, 1}, 0, {}}, {{2, 2, 2, 4}, 0, {}}, {{5, 0, 0}, 0, {}}};
  const UsageChartData data = usageChartData(daysOf(4), daily, true, fmt());
  const ui::chart::Chart plot = usageChartMarks(data, false, std::nullopt, {});
  ASSERT_EQ(plot.areas.size(), 3u);
  EXPECT_EQ(plot.areas[0].key, "codex");
  EXPECT_EQ(plot.areas[1].key, "claude-code");
  EXPECT_EQ(plot.areas[2].key, "pi");
  const ui::chart::ChartLayout layout = ui::chart::layoutChart(plot, {300, 100});
  const double top = data.top;  // 1.08 × 10
  const auto y = [&](double v) { return 100 - 100 * v / top; };
  struct Day {
    double codexTop, claudeTop, piTop, total;
  };
  const Day expected[] = {{2, 3, 6, 6}, {4, 4, 5, 5}, {2, 4, 6, 10}, {0, 5, 5, 5}};
  const std::vector<ui::Point> line = nodesOf(layout.line);
  for (std::size_t p = 0; p < 4; ++p) {
    const double tops[] = {expected[p].codexTop, expected[p].claudeTop, expected[p].piTop};
    for (std::size_t s = 0; s < 3; ++s) {
      const ui::Point at = nodesOf(layout.areas[s])[p];
      EXPECT_DOUBLE_EQ(at.x, 100.0 * p);
      EXPECT_NEAR(at.y, y(tops[s]), 1e-9) << plot.areas[s].key << " on day " << p;
    }
    EXPECT_NEAR(line[p].y, y(expected[p].total), 1e-9) << "total on day " << p;
  }
}

TEST(UsageChartMarks, ColoursAndWidthsFullAndCompact) {
  const UsageChartData data = usageChartData(daysOf(3), dailyOf(3), true, fmt());
  const std::vector<std::pair<int, std::string>> labels = {{0, "May 1"}, {-1, "before"}};
  const ui::chart::Chart full = usageChartMarks(data, false, 1, labels);
  const ui::chart::Chart compact = usageChartMarks(data, true, -2, labels);
  const ui::Color pi = color(Palette::pi);
  EXPECT_EQ(full.areas[2].paint, ui::Paint(ui::LinearGradient{{{pi.opacity(0.95), 0}, {pi.opacity(0.55), 1}},
                                                              ui::UnitPoint::top(), ui::UnitPoint::bottom()}));
  EXPECT_EQ(full.line->paint, ui::Paint(color(Palette::ink).opacity(0.55)));
  EXPECT_EQ(full.line->style.lineWidth, 1.2);
  EXPECT_EQ(compact.line->style.lineWidth, 1.0);
  EXPECT_EQ(full.axisLabels, (std::vector<ui::chart::AxisLabel>{{0, "May 1"}}));
  EXPECT_TRUE(compact.axisLabels.empty());
  EXPECT_EQ(full.selection, std::optional<std::size_t>(1));
  EXPECT_EQ(compact.selection, std::nullopt);
  EXPECT_EQ(full.marks.rule, ui::Paint(color(Palette::ink3)));
  EXPECT_EQ(full.marks.diameter, 8);
  EXPECT_EQ(full.marks.ringWidth, 2);
}

// Five days across a chart 400 wide at x 0 of the host: day p lies at x = 100 p.
class UsageChartHover : public testing::PanelHostTest {
 protected:
  void showChart(bool compact) {
    show(ui::component("Page",
                       [this, compact](ui::Component& c) {
                         const ui::State<std::optional<int>> selection = c.state("selection", std::optional<int>{});
                         SelectionBinding counted = SelectionBinding::of(selection);
                         counted.set = [this, selection](std::optional<int> v) {
                           writes.push_back(v);
                           selection.set(v);
                         };
                         shown = *selection;
                         return ui::zStack({usageChart({daysOf(5), dailyOf(5), true, compact, counted}, fmt())
                                                .frame(400, 100)
                                                .position(200, 50)});
                       }),
         {500, 150});
    settle();
  }
  void move(double x, double y = 50) {
    moveTo({x, y});
    settle();
  }
  std::vector<std::optional<int>> writes;
  std::optional<int> shown;
};

TEST_F(UsageChartHover, SelectsTheNearestDayWritingOnlyChangesAndClearsWhenThePointerLeaves) {
  showChart(false);
  struct Step {
    const char* where;
    double x, y;
    std::optional<int> selection;
    std::vector<std::optional<int>> writes;
  };
  const Step steps[] = {
      {"first day", 0, 50, 0, {0}},
      {"still the first day", 30, 20, 0, {}},
      {"last day", 400, 50, 4, {4}},
      {"nearer day 2 than day 1", 160, 50, 2, {2}},
      {"midway between day 0 and day 1", 50, 50, 0, {0}},
      {"at the plot's bottom edge, over day 3", 290, 99, 3, {3}},
      {"outside the chart", 460, 50, std::nullopt, {std::nullopt}},
      {"back over the last day", 399, 50, 4, {4}},
  };
  for (const Step& step : steps) {
    writes.clear();
    move(step.x, step.y);
    EXPECT_EQ(shown, step.selection) << step.where;
    EXPECT_EQ(writes, step.writes) << step.where;
  }
}

TEST_F(UsageChartHover, TheCompactChartTakesNoHoverAndHidesFromAccessibility) {
  showChart(true);
  for (double x : {0.0, 200.0, 460.0}) move(x);
  EXPECT_TRUE(writes.empty());
  EXPECT_FALSE(shown);
  EXPECT_FALSE(ui::testing::ofKind(dump(), "accessibilityHidden").empty());
}

}  // namespace
}  // namespace statusdock::panel
