#include "apps/desktop/native/statusdock/panel/usage_chart.h"

#include <algorithm>
#include <chrono>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "ui/chart/chart_view.h"

namespace statusdock::panel {
namespace {

// The window background of the system appearance, which rings the selected day's dot.
constexpr PanelColor kWindowBackground = PanelColor::dynamic(greyColor(0.925, 1.0), greyColor(0.196, 1.0));

constexpr double kSmallestTop = 0.0001;
constexpr double kHeadroom = 1.08;

double msSinceEpoch(Date date) { return static_cast<double>(date.time_since_epoch().count()); }

ui::Paint harnessGradient(const char* key) {
  const ui::Color c = color(Palette::harness(key));
  return ui::LinearGradient{{{c.opacity(0.95), 0}, {c.opacity(0.55), 1}}, ui::UnitPoint::top(), ui::UnitPoint::bottom()};
}

}  // namespace

SelectionBinding SelectionBinding::constant(std::optional<int> value) {
  return {[value] { return value; }, [](std::optional<int>) {}};
}

SelectionBinding SelectionBinding::of(ui::State<std::optional<int>> state) {
  return {[state] { return *state; }, [state](std::optional<int> value) { state.set(value); }};
}

UsageChartData usageChartData(const std::vector<std::string>& days, const std::vector<MBDaily>& daily, bool money,
                              const Fmt& fmt) {
  UsageChartData data;
  const std::size_t n = std::min(days.size(), daily.size());
  data.count = n;
  data.days.assign(days.end() - static_cast<std::ptrdiff_t>(n), days.end());
  const auto records = daily.end() - static_cast<std::ptrdiff_t>(n);

  data.dates.reserve(n);
  for (std::size_t p = 0; p < n; ++p) data.dates.push_back(fmt.day(data.days[p]));

  data.points.reserve(3 * n);
  for (std::size_t index : kHarnessOrder) {
    for (std::size_t p = 0; p < n; ++p) {
      const MBDaily& d = records[static_cast<std::ptrdiff_t>(p)];
      data.points.push_back({std::string(kHarnessKeys[index]) + "-" + std::to_string(p), data.dates[p],
                             kHarnessKeys[index], money ? d.moneyAt(index) : d.tokensAt(index)});
    }
  }
  double largest = 0;
  data.totals.reserve(n);
  for (std::size_t p = 0; p < n; ++p) {
    const std::vector<double>& values = money ? records[static_cast<std::ptrdiff_t>(p)].money
                                              : records[static_cast<std::ptrdiff_t>(p)].tokens;
    double sum = 0;
    for (double v : values) sum += v;
    data.totals.push_back(sum);
    largest = p == 0 ? sum : std::max(largest, sum);
  }
  data.top = kHeadroom * (largest <= kSmallestTop ? kSmallestTop : largest);
  return data;
}

ui::chart::Chart usageChartMarks(const UsageChartData& data, bool compact, std::optional<int> selection,
                                    const std::vector<std::pair<int, std::string>>& axisLabels) {
  ui::chart::Chart plot;
  plot.xs.reserve(data.count);
  for (Date d : data.dates) plot.xs.push_back(msSinceEpoch(d));
  for (std::size_t s = 0; s < kHarnessOrder.size(); ++s) {
    const char* key = kHarnessKeys[kHarnessOrder[s]];
    ui::chart::AreaSeries series{key, {}, harnessGradient(key)};
    series.values.reserve(data.count);
    for (std::size_t p = 0; p < data.count; ++p) series.values.push_back(data.points[s * data.count + p].value);
    plot.areas.push_back(std::move(series));
  }
  ui::StrokeStyle line;
  line.lineWidth = compact ? 1.0 : 1.2;
  plot.line = ui::chart::LineSeries{data.totals, color(Palette::ink).opacity(0.55), line};
  plot.yTop = data.top;
  if (selection && *selection >= 0) plot.selection = static_cast<std::size_t>(*selection);
  plot.marks.rule = color(Palette::ink3);
  plot.marks.dot = color(Palette::ink);
  plot.marks.ring = color(kWindowBackground);
  if (!compact) {
    for (const auto& [index, text] : axisLabels) {
      if (index >= 0) plot.axisLabels.push_back({static_cast<std::size_t>(index), text});
    }
    plot.axis.font = ui::Font::system(10);
    plot.axis.color = color(Palette::ink3);
  }
  return plot;
}

void hoverSelection(const SelectionBinding& selection, std::optional<std::size_t> hovered) {
  if (!hovered) {
    selection.set(std::nullopt);
    return;
  }
  const int position = static_cast<int>(*hovered);
  if (selection.get() != position) selection.set(position);
}

ui::View usageChart(const UsageChart& chart, const Fmt& fmt) {
  const UsageChartData data = usageChartData(chart.days, chart.daily, chart.money, fmt);
  ui::chart::Chart plot = usageChartMarks(data, chart.compact, chart.selection.get(), chart.axisLabels);
  if (chart.compact) return ui::chart::chartView(std::move(plot)).accessibilityHidden();
  return ui::chart::chartView(std::move(plot), [selection = chart.selection](std::optional<std::size_t> hovered) {
    hoverSelection(selection, hovered);
  });
}

}  // namespace statusdock::panel
