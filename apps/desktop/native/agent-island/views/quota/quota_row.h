#pragma once
// The host's usage quotas as a line of small chips, a logo and a short text each, showing only
// the chips that fit into `maxWidth` (layout/quota_selection.h). Chips that come and go scale
// and fade, even while the island around the row moves without animation.

#include <vector>

#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/views/quota/quota_logos.h"
#include "ui/view.h"

namespace notchbar {

// `logos` makes the chips' logo images; the row keeps none of it.
ui::View quotaRow(const std::vector<AgentIslandQuotaItem>& items, double maxWidth, AgentIslandQuotaLogos& logos);

}  // namespace notchbar
