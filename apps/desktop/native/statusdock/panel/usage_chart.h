#pragma once
// The daily usage chart: the harnesses' amounts stacked as areas (codex at the bottom, then
// claude-code, then pi), the day's total as a line over them, and the day under the pointer
// picked. Full size on the usage page, with hover; compact (a 28-pt sparkline, no hover, hidden
// from accessibility) in the month card.
//
// The days and the daily records are paired from the end of both lists: only the last n of each
// are plotted, n being the shorter length, and positions count from the oldest plotted day. A day
// text that names no calendar day is plotted after every day that does, in its order.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/records.h"
#include "ui/chart/marks.h"
#include "ui/component.h"
#include "ui/view.h"

namespace statusdock::panel {

// The caller's selected day, read and written through the chart: a position in the plotted
// window, or none.
struct SelectionBinding {
  std::function<std::optional<int>()> get;
  std::function<void(std::optional<int>)> set;

  // Always none, and writes go nowhere.
  static SelectionBinding constant(std::optional<int> value = std::nullopt);
  static SelectionBinding of(ui::State<std::optional<int>> state);
};

struct UsageChart {
  std::vector<std::string> days;
  std::vector<MBDaily> daily;
  bool money = true;  // false plots token counts
  bool compact = false;
  SelectionBinding selection = SelectionBinding::constant();
  // Labels under the full chart: a position in the plotted window and its text.
  std::vector<std::pair<int, std::string>> axisLabels{};
};

// One plotted value.
struct UsagePoint {
  std::string id;  // the harness key, a hyphen and the position
  Date date;
  std::string harness;
  double value = 0;
  friend bool operator==(const UsagePoint&, const UsagePoint&) = default;
};

// What one drawing of the chart works out from its lists.
struct UsageChartData {
  std::size_t count = 0;           // n, the days plotted
  std::vector<std::string> days;   // the last n day texts
  std::vector<Date> dates;         // where each is plotted
  std::vector<UsagePoint> points;  // every codex point, then claude-code, then pi
  std::vector<double> totals;      // the sum of each day's whole list
  double top = 0;                  // the y domain is 0 … top
};

UsageChartData usageChartData(const std::vector<std::string>& days, const std::vector<MBDaily>& daily, bool money,
                              const Fmt& fmt);

// The chart's marks, colours and sizes for a selection (a negative one selects nothing).
ui::chart::Chart usageChartMarks(const UsageChartData& data, bool compact, std::optional<int> selection,
                                    const std::vector<std::pair<int, std::string>>& axisLabels);

// What a move over position `hovered` (none: the pointer left) does to the selection: it
// holds the position, written only when it differs, or none once the pointer has left.
void hoverSelection(const SelectionBinding& selection, std::optional<std::size_t> hovered);

ui::View usageChart(const UsageChart& chart, const Fmt& fmt);

}  // namespace statusdock::panel
