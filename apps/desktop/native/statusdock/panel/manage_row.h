#pragma once
// One source on the manage page's list: a drag handle, the logo, title and subtitle, the value
// and the switch that shows or hides the source in the menu bar. Moving up and down is offered
// in its context menu and to assistive technology; everything it changes goes through the
// store, which sends the host its patches. The switch swings when the store refuses to hide the
// last visible source. The row holds no drag logic: the page makes it draggable.

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// How far, and how, the switch swings on a refusal, and when it settles back.
inline constexpr double kShakeOffset = 4;
inline constexpr double kShakeSettleSeconds = 0.25;

// `showDivider`: a hairline at the row's top edge; `dragging`: the row being dragged, drawn
// at 35 % opacity. Built again with the same row, divider, drag mark and texts (a drag frame
// that only moves it), the row runs nothing and keeps what it placed.
ui::View manageRow(MenubarStore& store, const MBManageRow& row, bool showDivider, bool dragging);

}  // namespace statusdock::panel
