#include "apps/desktop/native/statusdock/panel/reorder_drop.h"

#include "apps/desktop/native/statusdock/store.h"
#include "platform/runloop.h"

namespace statusdock::panel {

void ReorderDropDelegate::dropEntered() const {
  const std::optional<std::string> dragged = *dragging;
  if (!dragged || *dragged == target) return;
  platform::mainQueue().async([&store = store, dragged = *dragged, target = target] { store.move(dragged, target); });
}

bool ReorderDropDelegate::performDrop() const {
  platform::mainQueue().async([&store = store, dragging = dragging] {
    store.commitOrder();
    dragging.set(std::nullopt);
  });
  return true;
}

ui::DropTarget ReorderDropDelegate::dropTarget() const {
  return ui::DropTarget{.entered = [self = *this] { self.dropEntered(); },
                        .updated = [self = *this](ui::Point) { self.dropUpdated(); },
                        .exited = [self = *this] { self.dropExited(); },
                        .perform = [self = *this](const std::string&, ui::Point) { return self.performDrop(); }};
}

}  // namespace statusdock::panel
