#pragma once
// Where the panel goes: under the status button, as wide as the store's width allows on that
// screen, as tall as the shown page wants within what the screen leaves under the menu bar.
// Screen coordinates, y upwards, in points.

#include <map>
#include <optional>

#include "apps/desktop/native/statusdock/store_types.h"
#include "platform/screens.h"

namespace statusdock {

// The heights the pages last asked for, by kind of page, kept for the life of the process: a
// page that comes back is placed at its last height until it asks again.
class PageHeights {
 public:
  // Keeps `height` for `kind` when it is above 0 and differs from the one kept by more than half
  // a point; whether it did.
  bool ask(Page::Kind kind, double height);
  // 0 before the page has asked.
  double of(Page::Kind kind) const;

 private:
  std::map<Page::Kind, double> heights_;
};

// The height `page` wants by its row's height rule (panel_pages.h).
double wantedPanelHeight(const Page& page, const PageHeights& heights);

// The panel's frame under `anchor` (the button's frame; none places it near the right end of
// the menu bar) on a screen with the visible frame `visible`.
platform::Rect panelFrame(std::optional<platform::Rect> anchor, const platform::Rect& visible,
                          const platform::Rect& screenFrame, double narrowWidth, double wantedHeight);

}  // namespace statusdock
