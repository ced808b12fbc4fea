#pragma once
// The small views of the task overview: one agent activity of the unread and ongoing tabs (its
// icon, title, how long ago it last did something or how long it has been running, and a line
// of status or preview), the agent's icon tile with its pulsing ring while the agent runs, and
// the slim row that ends a shortened list.

#include <functional>
#include <string>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// The row's time text at `nowSeconds` (seconds since 1970): the running clock while the agent
// runs and its start is known, else the age since its last activity in whole minutes, hours or
// days ("activityNow" below a minute, the future included).
std::string activityTimeText(const MenubarStore& store, const MBActivity& activity, double nowSeconds);
// The status, joined with the preview unless they are equal, for an activity that needs the
// user or failed; the preview for any other.
std::string activitySecondLine(const MBActivity& activity);

// Tapping runs `action`; the row writes nothing itself.
ui::View activityRow(MenubarStore& store, const MBActivity& activity, std::function<void()> action);

// The 28-point tile with the agent's logo and, while `running` and motion is allowed, a ring
// that grows and fades every 2.2 s.
ui::View taskIcon(const std::string& svg, bool running);

// `label` on the leading side, `value` and " ›" on the trailing one.
ui::View moreRow(std::string label, std::string value, std::function<void()> action);

}  // namespace statusdock::panel
