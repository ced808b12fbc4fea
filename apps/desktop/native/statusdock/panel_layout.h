#pragma once
// Where the panel goes: under the status button, as wide as the store's width allows on that
// screen, as tall as the shown page wants within what the screen leaves under the menu bar.
// Screen coordinates, y upwards, in points.

#include <optional>

#include "apps/desktop/native/statusdock/store_types.h"
#include "platform/screens.h"

namespace statusdock {

class MenubarStore;

// The height a page wants: its reported height, else the main page's, else 640 before any page
// has reported one. A detail page takes at least the main page's height.
double wantedPanelHeight(const Page& page, const MenubarStore& store);

// The panel's frame under `anchor` (the button's frame; none places it near the right end of
// the menu bar) on a screen with the visible frame `visible`.
platform::Rect panelFrame(std::optional<platform::Rect> anchor, const platform::Rect& visible,
                          const platform::Rect& screenFrame, double narrowWidth, double wantedHeight);

}  // namespace statusdock
