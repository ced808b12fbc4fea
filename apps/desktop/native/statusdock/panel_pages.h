#pragma once
// The panel's pages in one table, in the order they are drawn (a later one above an earlier one
// while both are on screen): the page each row shows, how it comes and goes, and how tall the
// panel is for it. A new page is a new row.

#include <span>

#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/store_types.h"
#include "ui/view.h"

namespace statusdock {

class MenubarStore;

// How tall the panel is for a page, from the heights the pages last asked for.
enum class HeightRule {
  own,          // its own; 640 before it has asked
  ownElseMain,  // its own; the main page's before it has asked
  atLeastMain,  // its own, but never less than the main page's
};

// What a page is built from.
struct PageContext {
  MenubarStore& store;
  const MBView& view;
  const Page& shown;
};

struct PanelPage {
  Page::Kind kind;
  HeightRule height;
  // The panel takes a new height of this page at once; the others' it animates.
  bool resizesAtOnce;
  // Slides in over the trailing edge and out over it; otherwise it drifts in from, and out to,
  // 30 % of the panel's width towards the leading side.
  bool slidesOver;
  // The page for the view shown, or an empty view when there is none to show (a detail whose
  // source the view does not have).
  ui::View (*build)(const PageContext& context);
};

std::span<const PanelPage> panelPages();
const PanelPage& panelPage(Page::Kind kind);

}  // namespace statusdock
