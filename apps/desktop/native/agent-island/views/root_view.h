#pragma once
// The top of the view tree each island panel shows. It renders from the display's model alone:
// the island's geometry (the same rules the controller sizes the panel with), the black notch
// outline with its shadow, the content the state asks for, the animation of geometry changes,
// the tap that asks to expand, and the tracking over it. Main thread only.

#include <functional>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/model/island_model.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/scene/island_content.h"
#include "apps/desktop/native/agent-island/views/island_click.h"
#include "ui/view.h"

namespace notchbar {

// The island's geometry in a panel `availableWidth` wide, from the model as it is now.
AgentIslandLayout layoutFromModel(const AgentIslandModel& model, double availableWidth);

// Where the tracking's hover pairs go (over the menu-bar zone, over the expanded panel).
using IslandHoverHandler = std::function<void(bool menuBar, bool panel)>;

// The root view of a display's panel. `model` and `clicks` outlive the view host that shows it
// (the controller owns all of them). Hover pairs go to `onHover`; a tap goes to `clicks`, which
// the controller's press handling shares.
ui::View agentIslandRootView(AgentIslandModel& model, IslandHoverHandler onHover, IslandClickDecision& clicks);

}  // namespace notchbar
