#pragma once
// The top of the view tree each island panel shows. It draws the scene its controller publishes:
// the black notch outline with its shadow at the scene's layout, the content the scene names,
// the animation of the island's changes, and the tracking over it. What the user does there
// (a tap, the zone under the pointer) goes out as events. Main thread only.

#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/scene/island_scene.h"
#include "apps/desktop/native/agent-island/scene/island_view_event.h"
#include "ui/observable.h"
#include "ui/view.h"

namespace notchbar {

// The root view of a display's panel. `scene` outlives these views, though not always the host
// that shows them: the panel takes its views out of the host when it goes (runtime/island_panel.h).
// The island is centred at the top of the panel, however wide the panel.
//
// `onEvent` hears what the user does on the island while its views are shown. `hostEvents`
// takes the event lines the views send the host as they stand; a finished swipe sends its line
// a moment after the commit, also when the island's views have gone by then, so `hostEvents`
// holds nothing that goes with them.
ui::View agentIslandRootView(const ui::Published<IslandScene>& scene, IslandViewEventSink onEvent,
                             EventSink hostEvents);

}  // namespace notchbar
