#pragma once
// Where the expanded island's top bar puts its quota chips: across a plain bar, centred on the
// bar whenever they fit between the mascot icon and the toolbar, pushed aside when they would
// touch either; beside a hardware notch, in the wing left of it.

#include <vector>

#include "apps/desktop/native/agent-island/records/pill_records.h"

namespace notchbar {

inline constexpr double kTopBarMascotSize = 18;
inline constexpr double kTopBarSpacing = 8;

struct CenteredQuotaPlacement {
  double maxWidth = 0;  // the room the chips are chosen for
  double dx = 0;        // the row's shift from the bar's centre, right positive
  bool operator==(const CenteredQuotaPlacement&) const = default;
};

// For an island `layoutWidth` wide, whose bar lies inside the card's padding.
CenteredQuotaPlacement centeredQuotaPlacement(double layoutWidth, bool hasMascot,
                                              const std::vector<AgentIslandQuotaItem>& quota);

// Each wing of a bar `barWidth` wide beside a notch `notchWidth` wide; 0 when the bar is
// narrower than the notch.
struct NotchWings {
  double gap = 0;   // the notch's part of the bar
  double side = 0;  // each wing
  bool operator==(const NotchWings&) const = default;
};
NotchWings topBarNotchWings(double barWidth, double notchWidth);

}  // namespace notchbar
