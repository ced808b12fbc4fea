#include "apps/desktop/native/agent-island/views/marks/running_mascot_icon.h"

#include "apps/desktop/native/agent-island/mascots/mascot_view.h"

namespace notchbar {

ui::View runningMascotIcon(const std::string& skin, AgentIslandMascotAnimationState state, double size,
                           ui::Namespace space) {
  return agentIslandMascotView(skin, state, size)
      .frame(size, size)
      .matchedGeometry(std::string(agentIslandRunningMascotGeometryId), space,
                       {.isSource = true, .properties = ui::MatchedProperties::frame, .anchor = ui::UnitPoint::center()});
}

}  // namespace notchbar
