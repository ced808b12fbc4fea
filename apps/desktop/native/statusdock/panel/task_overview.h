#pragma once
// The task block of the main page: three tabs (activities waiting for the user, activities
// running or needing interaction, today's tasks by cost) and the list of the chosen one. The
// tab and whether the activity list is expanded live in the store, which picks the tab afresh
// each time the panel opens.
//
// An expanded activity list runs to every activity of the view, so the block comes in parts:
// its head, each activity's row and the row that shows all or fewer, which the main page lays
// out as rows of its own windowed list, building only those that can show. Tapping an activity
// or task row writes {"sessionId":…,"type":"open-session"} and closes the panel, through the
// panel's actions.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/store_types.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// The activities that wait for the user, in the host's order.
std::vector<MBActivity> unreadActivities(const MBView& view);
// The activities whose phase is exactly "running" or "needs-interaction", in the host's order.
std::vector<MBActivity> ongoingActivities(const MBView& view);

struct PanelActions;

// What the activity list of `tab` shows below the head: the activities in sight (the first
// few, or all while expanded; none on the usage tab) and, where the list is longer than the
// few, the count its More row shows.
struct ActivityListing {
  std::vector<MBActivity> shown;
  std::optional<std::size_t> moreCount;
};
ActivityListing activityListing(const MenubarStore& store, const MBView& view, TaskTab tab);

// The tabs, and under them the usage tab's caption and task list, or the note of an empty
// activity list.
ui::View taskOverviewHead(MenubarStore& store, const MBView& view, TaskTab tab,
                          const std::shared_ptr<const PanelActions>& actions);
// One activity of the list, as wide as the block; the first stands apart from the head.
ui::View activityListRow(MenubarStore& store, const MBActivity& activity, bool first,
                         const std::shared_ptr<const PanelActions>& actions);
// The row under the list that expands it to all `count` activities, or folds it again.
ui::View activityMoreRow(MenubarStore& store, std::size_t count);

}  // namespace statusdock::panel
