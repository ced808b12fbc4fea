#pragma once
// The content of each kind inside the island's outline, at the island's geometry.

#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/scene/island_scene.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"
#include "ui/identity.h"
#include "ui/view.h"

namespace notchbar {

// The idle and compact contents are as high as the island; the expanded list fills it from the
// top. Each is identified by its kind ("idle", "expanded", "compact"). `runningMascots` is the
// namespace the running mascot glides in between the compact and the expanded island; what the
// user does on the idle and expanded contents goes to the host through `eventSink`.
// The expanded list follows its content where `following` says.
ui::View islandContentView(const IslandScene& scene, ui::Namespace runningMascots, const EventSink& eventSink,
                           const ExpandedContentFollowing& following = {});

}  // namespace notchbar
