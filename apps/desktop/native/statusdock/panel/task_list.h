#pragma once
// Today's agent tasks by what they cost: the first few as rows (icon, title, cost counting up,
// an idle meta line or a live running clock with a breathing dot, and the task's share of the
// day as a percentage and a thin bar that shimmers while it runs), the rest summed up in a row
// that leads to the usage page's task list; and the day's total shown beside the tab's caption.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/color.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// The tasks by value, larger first; equal values keep the host's order. The usage page lists
// its tasks in the same order.
std::vector<MBTask> taskOrder(std::vector<MBTask> tasks);
// share × 100 rounded half away from zero, held inside the 64-bit range.
std::int64_t sharePercent(double share);
// Where the share bar lies in a row of `rowSize`: it starts under the text column 48 points in,
// ends 10 points before the trailing edge, stands 2 points high with its bottom 3 points above
// the row's, and its fill is the share of its length, never under 4 points.
struct ShareBarGeometry {
  ui::Rect track;
  double fillWidth = 0;
  friend bool operator==(const ShareBarGeometry&, const ShareBarGeometry&) = default;
};
ShareBarGeometry shareBarGeometry(ui::Size rowSize, double share);

// Tapping a row runs `open` with its task; the row after the first few switches the panel to
// the usage page's task list.
ui::View taskList(MenubarStore& store, const std::vector<MBTask>& tasks, std::function<void(const MBTask&)> open);
ui::View taskRow(MenubarStore& store, const MBTask& task, double share, std::function<void()> action);
ui::View taskTotal(const MenubarStore& store, const std::vector<MBTask>& tasks, const std::string& tokenUnit,
                   bool showsTokens, int replayToken);
// A flat capsule, or while `running` one whose bright band sweeps across it every 1.8 s. Its
// frames are a timeline's: placed inside a geometry reader, they would build the views around
// the reader again at every frame, so the task row draws its bar from the reader outwards.
ui::View shareFill(bool running);
// A dot that fades to 0.2 and back, 0.8 s each way, while `animate`; steady otherwise.
ui::View breathingDot(bool animate, ui::Color color, double size = 5);

}  // namespace statusdock::panel
