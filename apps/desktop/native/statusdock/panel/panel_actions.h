#pragma once
// What the panel's views do beyond the store: hand the host an event and close the panel, open
// the host application, draw a source's logo, make the status button's icon. The status controller gives them to the views as
// one value in the environment, so the views never hold the controller itself.

#include <functional>
#include <memory>

#include "apps/desktop/native/statusdock/panel/source_cells.h"
#include "base/json.h"
#include "platform/app_image.h"
#include "ui/environment.h"

namespace statusdock::panel {

struct PanelActions {
  // Writes `event` to the host, then closes the panel.
  std::function<void(const base::Json& event)> emitAndClose;
  // Writes {"type":"open-app"}, then closes the panel.
  std::function<void()> openApp;
  LogoFn logo;
  // The status button's image for the menu bar's appearance and the remote-control state
  // (Logos::statusIcon); none when there is none.
  std::function<platform::app::ImageRef(bool dark, bool controlled)> statusIcon;
};

inline const ui::EnvironmentKey<std::shared_ptr<const PanelActions>> kPanelActionsKey{"statusdock.actions", nullptr};

// The actions in `environment`; outside a panel, ones that do nothing and draw no logo.
std::shared_ptr<const PanelActions> panelActions(const ui::Environment& environment);

}  // namespace statusdock::panel
