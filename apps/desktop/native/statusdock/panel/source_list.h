#pragma once
// The manage page's list of sources in the store's order, its draft while a drag has one. Each
// row can be dragged onto another to take its place; the list holds which row is dragged, and
// it alone follows the draft order and the drag, so a drag frame runs this body and the rows
// whose looks changed and nothing around it. The rows are a row list (ui::rowList): a drag frame
// draws afresh the rows that moved by a part of a device pixel or changed their looks, and
// paints the others from layers kept for them.

#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// The rows one above the other, inset by 3 points for the tile they sit in.
ui::View sourceList(MenubarStore& store);

}  // namespace statusdock::panel
