#pragma once
// The compact island's status pill: its coloured counts side by side, at the width the
// controller sized the island for. It keeps its natural width and draws no background.

#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "ui/view.h"

namespace notchbar {

// The smaller, `compact` variant sits beside a hardware notch and in the reminder.
ui::View pillBadge(const AgentIslandPillSnapshot& pill, bool compact);

}  // namespace notchbar
