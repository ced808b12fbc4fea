#pragma once
// The manage page: the order and visibility of the usage sources, the text beside the status
// icon with a preview of it, two on/off settings and the usage scope. It owns no settings: it
// shows the view it was built with and sends every change to the host as a settings patch;
// the host's next view brings the new values. Its scrolled column is the source list's, which
// builds only the rows that can show of many sources, alone holds the drag state its rows share
// and follows the draft order, so a drag runs nothing else; the page asks the panel for its
// natural height.

#include <array>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// The status-text modes, in the order the page offers them.
inline constexpr std::array<const char*, 4> kStatusTextModes{"icon", "lowest", "today", "task"};

ui::View managePage(MenubarStore& store, const MBView& view);

}  // namespace statusdock::panel
