#pragma once
// The main page's summary of the last thirty days: what was spent in the usage scope the host's
// settings choose (falling back to "all"), a compact chart of the same days and an expand label.
// The whole card is one button that opens the usage page on its model list; it sends nothing to
// the host.

#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}  // namespace statusdock

namespace statusdock::panel {

// What the card shows of a view.
struct MonthCardData {
  static constexpr std::size_t kDays = 30;

  std::string captionKey;            // "monthScopeLocal" for the local scope, else "monthScopeAll"
  std::vector<std::string> days;     // the view's last 30 day texts
  std::vector<MBDaily> daily;        // the scope's last 30 records, none without scope data
  double total = 0;                  // every amount of those records
  friend bool operator==(const MonthCardData&, const MonthCardData&) = default;
};

MonthCardData monthCardData(const MBView& view);

ui::View monthCard(MenubarStore& store, const MBView& view);

}  // namespace statusdock::panel
