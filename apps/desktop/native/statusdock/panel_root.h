#pragma once
// The panel's content: the page router that the status controller hosts in the panel once and
// keeps there for the life of the program. It observes the store itself (every change of what it
// reads builds it again), builds the page the store names from its row in the page table
// (panel_pages.h), and prefers the height that page asks for, from which the controller sizes
// the panel. It reaches the host and the panel only through the controller it is given.

#include "ui/view.h"

namespace statusdock {

class MenubarStore;
class StatusController;

ui::View panelRoot(MenubarStore& store, StatusController& controller);

// What every page stands on: the panel's tint with a warm glow from the top-leading corner and
// a pale one from the trailing edge.
ui::View panelBackdrop();

}  // namespace statusdock
