#pragma once
// One source on the manage page's list: a drag handle, the logo, title and subtitle, the value
// and the switch that shows or hides the source in the menu bar. Moving up and down is offered
// in its context menu and to assistive technology; everything it changes goes through the
// store, which sends the host its patches. The switch swings when the store refuses to hide the
// last visible source. The row holds no drag logic: the list hands it the handlers that make it
// draggable.

#include <functional>
#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/input.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// How far, and how, the switch swings on a refusal, and when it settles back.
inline constexpr double kShakeOffset = 4;
inline constexpr double kShakeSettleSeconds = 0.25;

// What a drag of the row carries and where a drop onto it goes (View::onDrag, View::onDrop);
// none when empty. Never compared: a row built again with the same looks keeps the handlers of
// the build that last ran its body, so each must act the same whichever build made it.
struct RowDrag {
  std::function<std::string()> item{};
  std::optional<ui::DropTarget> drop{};
};

// `showDivider`: a hairline at the row's top edge; `dragging`: the row being dragged, drawn
// at 35 % opacity. Built again with the same row, divider, drag mark and texts (a drag frame
// that only moves it), the row runs nothing and keeps what it placed, its drag handlers
// included.
ui::View manageRow(MenubarStore& store, const MBManageRow& row, bool showDivider, bool dragging, RowDrag drag = {});

}  // namespace statusdock::panel
