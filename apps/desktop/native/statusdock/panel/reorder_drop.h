#pragma once
// Drag reordering of the manage page's rows: each row takes drops through a delegate built
// with its own id. While a dragged row passes over another, the dragged source takes that
// row's place in the store's draft order (no event); the drop sends the draft order as one
// settings patch and ends the drag. The dragged id comes from the page's drag state, never from
// what the drag carries: plain text that another application drags over the rows (through the
// platform's drag session) moves a row only while a drag of the page's own still holds one,
// one released outside the list, and its drop on a row commits the draft all the same.

#include <optional>
#include <string>

#include "ui/component.h"
#include "ui/input.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

struct ReorderDropDelegate {
  std::string target;
  MenubarStore& store;
  ui::State<std::optional<std::string>> dragging;

  // Each store call is deferred to its own turn of the main queue, in the order the drag's
  // events came, so a drop's commit runs after the moves of the same drag.
  void dropEntered() const;
  void dropUpdated() const {}  // every drag over a row is a move
  void dropExited() const {}   // the draft keeps the last placement
  bool performDrop() const;

  // The delegate as the row's drop target.
  ui::DropTarget dropTarget() const;
};

}  // namespace statusdock::panel
