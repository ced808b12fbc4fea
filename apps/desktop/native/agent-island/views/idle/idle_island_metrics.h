#pragma once
// The numbers the idle island is laid out with: the wings beside a hardware notch, how far the
// application's name has faded in there, the inset of the chips right of the notch, and how far
// an expanded island's mark moves left to keep clear of the toolbar.

#include <vector>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"

namespace notchbar {

// The idle mascot, 16 points, and the 5 before what follows it.
inline constexpr double kIdleMascotSize = 16;
inline constexpr double kIdleMarkSpacing = 5;
inline constexpr double kIdleMarkLead = kIdleMascotSize + kIdleMarkSpacing;

struct IdleNotchWings {
  double side = 0;         // each wing beside the notch
  double textOpacity = 0;  // the name's: 0 while a wing is at most 44 wide, 1 from 82
  double quotaInset = 0;   // 9 when a chip fits in side − 9, else 7
  bool operator==(const IdleNotchWings&) const = default;
};
IdleNotchWings idleNotchWings(const AgentIslandLayout& layout, const std::vector<AgentIslandQuotaItem>& quota);

// Without a notch, expanded: the room the mark's chips get (left of the toolbar, after the
// mascot), and the mark's horizontal shift: left by as much as its centred right edge would
// reach past 105 points before the island's right edge, else 0.
struct IdleExpandedMark {
  double quotaWidth = 0;
  double dx = 0;
  bool operator==(const IdleExpandedMark&) const = default;
};
IdleExpandedMark idleExpandedMark(double width, const std::vector<AgentIslandQuotaItem>& quota);

}  // namespace notchbar
