#pragma once
// The page shown in place of the main page while the host's view carries a gate: the
// wordmark, the remote-control card while this Mac is controlled, a person symbol, the host's
// title and explanation, and the foot with the open-app pill and the settings gear. It asks
// the panel for its height as the main page does, in whose place it stands.

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}  // namespace statusdock

namespace statusdock::panel {

ui::View gatePage(MenubarStore& store, const MBView& view);

}  // namespace statusdock::panel
