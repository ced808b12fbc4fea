#pragma once
// The expanded island with a current session: the top bar, then one card for the current
// session or, on the session-list surface, the list of cards, scrolling from five rows on. It
// measures its content's height and reports changes of it to the host, and turns its rows'
// actions into the host's events.

#include <functional>
#include <memory>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/scene/expanded_content.h"
#include "ui/identity.h"
#include "ui/observable.h"
#include "ui/view.h"

namespace notchbar {

struct ExpandedSessionsView {
  ExpandedIslandContent content;
  AgentIslandLayout layout;
  ui::Namespace runningMascotNamespace;
  EventSink eventSink;
};

ui::View expandedSessionsView(ExpandedSessionsView view);
// Where the content shown is followed from: at each change `changes` tells, the view builds
// again with the content `current` gives then, and nothing above it builds.
struct ExpandedContentFollowing {
  const ui::Observable* changes = nullptr;
  std::function<std::shared_ptr<const ExpandedIslandContent>()> current;
};

// The same, its content shared with the scene that holds it rather than copied, and followed
// where `following` says.
ui::View expandedSessionsView(std::shared_ptr<const ExpandedIslandContent> content, const AgentIslandLayout& layout,
                              ui::Namespace runningMascotNamespace, EventSink eventSink,
                              ExpandedContentFollowing following = {});

}  // namespace notchbar
