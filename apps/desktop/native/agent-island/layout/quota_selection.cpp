#include "apps/desktop/native/agent-island/layout/quota_selection.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace notchbar::AgentIslandQuotaRow {

namespace {

// A width that lands exactly on the limit after rounding still fits.
constexpr double kSlack = 0.5;

}  // namespace

double Selection::nominalWidth() const {
  if (items.empty()) return 0;
  if (logoHidden) return items.front().textWidth;
  double width = chipSpacing * static_cast<double>(items.size() - 1);
  for (const auto& item : items) width += item.width;
  return width;
}

Selection selection(const std::vector<AgentIslandQuotaItem>& items, double maxWidth) {
  std::vector<const AgentIslandQuotaItem*> order;
  for (const auto& item : items)
    if (item.lowest) order.push_back(&item);
  for (const auto& item : items)
    if (!item.lowest) order.push_back(&item);

  const double limit = maxWidth + kSlack;
  double total = 0;
  // Chips are chosen by id: every chip of a chosen id shows, wherever it stands in the walk.
  std::unordered_set<std::string_view> chosen;
  for (const AgentIslandQuotaItem* item : order) {
    const double next = total + (chosen.empty() ? 0 : chipSpacing) + item->width;
    if (next > limit) break;
    total = next;
    chosen.insert(item->id);
  }

  Selection result;
  if (!chosen.empty()) {
    for (const auto& item : items)
      if (chosen.contains(item.id)) result.items.push_back(item);
    return result;
  }
  const auto lowest = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.lowest; });
  if (lowest != items.end() && lowest->textWidth <= limit) {
    result.items.push_back(*lowest);
    result.logoHidden = true;
  }
  return result;
}

}  // namespace notchbar::AgentIslandQuotaRow
