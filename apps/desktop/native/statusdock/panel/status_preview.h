#pragma once
// A small picture of a menu bar on a wallpaper: the status item as the current settings make it
// look (the icon, with its remote-control variant, and the title of the chosen status-text
// mode) between a Wi-Fi mark and a clock. It follows the light or dark appearance and animates
// title changes; it sends nothing.

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

inline constexpr double kStatusPreviewHeight = 68;

ui::View statusPreview(MenubarStore& store, const MBView& view);

// The backdrop for one appearance: a base colour under three soft glows.
ui::View wallpaper(bool dark);

}  // namespace statusdock::panel
