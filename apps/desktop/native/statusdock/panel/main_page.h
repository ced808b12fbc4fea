#pragma once
// The panel's default page: a fixed top bar (wordmark, the age of the data, refresh, and the
// remote-control card while this Mac is controlled), a scrolling column (headline, source
// tubes, sources without a measurement, the task overview) and a fixed foot (open the host
// application, settings). Of the column only the rows that can show are built: many sources
// without a measurement cost what the viewport shows of them.
// It measures its three regions and asks the panel for the height they make together.

#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/records.h"
#include "platform/clock.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}  // namespace statusdock

namespace statusdock::panel {

ui::View mainPage(MenubarStore& store, const MBView& view);

// The age line's text at `now` for data from `updatedAtMs`: empty without a time, then just
// now, whole minutes, hours or days.
std::string ageText(const MenubarStore& store, std::optional<double> updatedAtMs, platform::WallTime now);

ui::View headline(const std::string& primary, const std::optional<std::string>& secondary, bool alert, bool isShort);
ui::View refreshButton(MenubarStore& store);

// What the main page and the gate page share: the remote-control card with its hairline (only
// while remotely controlled), the open-app pill and the settings gear.
ui::View remoteControlBlock(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions,
                            ui::EdgeInsets insets);
ui::View openAppPill(MenubarStore& store, const std::shared_ptr<const PanelActions>& actions);
ui::View settingsGear(MenubarStore& store);

}  // namespace statusdock::panel
