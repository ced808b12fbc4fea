#include "apps/desktop/native/agent-island/views/idle/idle_island_metrics.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/layout/quota_selection.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_controls.h"

namespace notchbar {

IdleNotchWings idleNotchWings(const AgentIslandLayout& layout, const std::vector<AgentIslandQuotaItem>& quota) {
  const double side = std::max((layout.width - layout.notchWidth) / 2, 0.0);
  const double reveal = (side - kHardwareNotchTextRevealStartSideWidth) / kHardwareNotchTextRevealDistance;
  const bool chipFits = !AgentIslandQuotaRow::selection(quota, side - kHardwareNotchBadgeReservedInset).items.empty();
  return {side, std::clamp(reveal, 0.0, 1.0),
          chipFits ? kHardwareNotchBadgeReservedInset : kHardwareNotchMinimumSideInset};
}

IdleExpandedMark idleExpandedMark(double width, const std::vector<AgentIslandQuotaItem>& quota) {
  const double padding = kExpandedIslandCardHorizontalPadding;
  // Left of the toolbar and the 8 before it.
  const double inner = width - 2 * padding - ExpandedIslandToolbarControls::width - 8;
  const double quotaWidth = inner - kIdleMarkLead;
  const double nominal = AgentIslandQuotaRow::selection(quota, quotaWidth).nominalWidth();
  const double excess = (width + nominal + kIdleMarkLead) / 2 - padding - inner;
  return {quotaWidth, excess >= 0 ? -excess : 0};
}

}  // namespace notchbar
