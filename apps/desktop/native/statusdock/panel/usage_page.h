#pragma once
// The spending history of the agent harnesses: a header with back, the title and the range
// picker (7, 30 or 90 days); a summary with a large money figure and two captions, showing the
// day under the pointer while the chart has one; the daily chart and its date range; the range's
// split between the harnesses; a switch between the range's top models and the host's tasks,
// with that list; and the host's note. The pickers write the store's range and list; a task
// tap asks the host to open the session and closes the panel. It asks the panel for the height
// of its header and scrolled content.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}  // namespace statusdock

namespace statusdock::panel {

// What one drawing of the page works out from the view and the range.
struct UsagePageData {
  static constexpr std::size_t kTopModels = 5;

  int range = 30;
  std::vector<std::string> days;  // the view's last `range` day texts
  std::vector<MBDaily> daily;     // the scope's last `range` records; none without scope data
  std::array<double, 3> byHarness{};  // money by harness index over `daily`
  double total = 0;
  std::vector<MBModelUsage> topModels;  // the range's models that spent, most first, at most five
  std::string note;                     // the scope's note; empty without scope data
  friend bool operator==(const UsagePageData&, const UsagePageData&) = default;
};

// The scope the settings name, else "all"; the days and the records are cut to the range apart.
UsagePageData usagePageData(const MBView& view, int range);

// The day the chart's position `selection` names, and its record. The chart pairs the two lists
// from their ends, so a position counts within the last n of each (n the shorter length): the
// day and the record are taken from the same place at each list's end, even when the host sent
// more days than records or the other way round. None for no position or one outside the lists.
struct SelectedDay {
  std::string day;
  MBDaily record;
  friend bool operator==(const SelectedDay&, const SelectedDay&) = default;
};
std::optional<SelectedDay> selectedDay(const UsagePageData& data, std::optional<int> selection);

// The summary's three lines: the figure and two captions.
struct UsageSummary {
  std::string figure;
  std::string first;
  std::string second;
  friend bool operator==(const UsageSummary&, const UsageSummary&) = default;
};
UsageSummary usageSummary(const MenubarStore& store, const UsagePageData& data, const std::string& scope,
                          std::optional<int> selection);

// A harness's share of the total as a whole percentage.
std::int64_t harnessPercent(double amount, double total);

ui::View usagePage(MenubarStore& store, const MBView& view);

}  // namespace statusdock::panel
