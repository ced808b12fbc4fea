#include "apps/desktop/native/agent-island/views/expanded/top_bar/top_bar_metrics.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/layout/quota_selection.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_controls.h"

namespace notchbar {

CenteredQuotaPlacement centeredQuotaPlacement(double layoutWidth, bool hasMascot,
                                              const std::vector<AgentIslandQuotaItem>& quota) {
  // The toolbar with the spacing before it.
  constexpr double toolbarReserve = ExpandedIslandToolbarControls::width + kTopBarSpacing;
  const double bar = layoutWidth - 2 * kExpandedIslandCardHorizontalPadding;
  const double lead = hasMascot ? kTopBarMascotSize + kTopBarSpacing : 0;
  const double maxWidth = bar - lead - toolbarReserve;
  const double row = AgentIslandQuotaRow::selection(quota, maxWidth).nominalWidth();
  const double left = (bar - row) / 2;
  const double dx = std::max(lead - left, 0.0) - std::max(row + left - (bar - toolbarReserve), 0.0);
  return {maxWidth, dx};
}

NotchWings topBarNotchWings(double barWidth, double notchWidth) {
  const double gap = std::min(std::max(barWidth, 0.0), notchWidth);
  return {gap, std::max((barWidth - gap) / 2, 0.0)};
}

}  // namespace notchbar
