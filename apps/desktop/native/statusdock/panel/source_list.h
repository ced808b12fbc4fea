#pragma once
// The manage page's scrolled column: what the page puts above and below its sources, and the
// sources in the store's order, its draft while a drag has one, on one tile. Of many sources only
// the rows that can show are built (ui::windowedList); the tile is the list's backdrop behind the
// run of rows, so it is one shape whichever rows are built. Each row can be dragged onto another
// to take its place; the column holds which row is dragged, and it alone follows the draft order
// and the drag, so a drag frame runs this body, the list's, and the rows whose looks changed, and
// nothing around it: the rows that keep their looks are handed on as they were.

#include <cstdint>
#include <functional>

#include "ui/scroll.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

struct SourceColumn {
  ui::View above = ui::emptyView();  // the page's rows above the tile, and below it
  ui::View below = ui::emptyView();
  // The page build that made `above` and `below`: a build of the column with the same one hands
  // them on as they were.
  std::uint64_t build = 0;
  double width = 0;
  // Told the scroll view's metrics after each layout.
  std::function<void(const ui::ScrollMetrics&)> onMetrics = nullptr;
};

// The rows are inset by 15 points from the column's sides: the tile's 12 and 3 within it; the
// tile holds 3 points above the first row and below the last.
ui::View sourceList(MenubarStore& store, SourceColumn column);

}  // namespace statusdock::panel
