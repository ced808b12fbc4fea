#pragma once
// The task block of the main page: three tabs (activities waiting for the user, activities
// running or needing interaction, today's tasks by cost) and the list of the chosen one. The
// tab and whether the activity list is expanded live in the store, which picks the tab afresh
// each time the panel opens.

#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// The activities that wait for the user, in the host's order.
std::vector<MBActivity> unreadActivities(const MBView& view);
// The activities whose phase is exactly "running" or "needs-interaction", in the host's order.
std::vector<MBActivity> ongoingActivities(const MBView& view);

// Tapping an activity or task row writes {"sessionId":…,"type":"open-session"} and closes the
// panel, through the panel's actions.
ui::View taskOverview(MenubarStore& store, const MBView& view);

}  // namespace statusdock::panel
