#include "apps/desktop/native/statusdock/panel/panel_actions.h"

namespace statusdock::panel {

std::shared_ptr<const PanelActions> panelActions(const ui::Environment& environment) {
  static const auto nothing = std::make_shared<const PanelActions>(
      PanelActions{.emitAndClose = [](const base::Json&) {},
                   .openApp = [] {},
                   .logo = [](const std::string&, ui::Color, double) { return ui::emptyView(); },
                   .statusIcon = [](bool, bool) { return platform::app::ImageRef(); }});
  auto actions = environment.get(kPanelActionsKey);
  return actions ? actions : nothing;
}

}  // namespace statusdock::panel
