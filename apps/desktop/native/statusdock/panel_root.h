#pragma once
// The panel's content: the page router that the status controller hosts in the panel once and
// keeps there for the life of the program. It observes the store itself (every change of what it
// reads builds it again), builds the page the store names from its row in the page table
// (panel_pages.h), and prefers the height that page asks for, from which the controller sizes
// the panel. Its views reach the host and the panel only through the actions it is given, which
// it hands down in the environment (panel/panel_actions.h).

#include <memory>

#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "ui/view.h"

namespace statusdock {

class MenubarStore;

ui::View panelRoot(MenubarStore& store, std::shared_ptr<const panel::PanelActions> actions);

// What every page stands on: the panel's tint with a warm glow from the top-leading corner and
// a pale one from the trailing edge.
ui::View panelBackdrop();

}  // namespace statusdock
