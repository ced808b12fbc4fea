#pragma once
// The expanded island's toolbar: sound on or off, settings and new message, left to right. Each
// time it comes on screen it starts hidden and fades in a moment later; until then its buttons
// take no clicks. The buttons only tell the host, which decides (and sends the new sound setting
// back).

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "ui/view.h"

namespace notchbar {

struct ExpandedIslandToolbarControls {
  AgentIslandStrings strings;
  bool soundEnabled = true;
  EventSink eventSink;

  // Three buttons of 23 and two gaps of 5: what other views keep free for the toolbar.
  static constexpr double width = 79;
};

ui::View expandedIslandToolbarControls(const ExpandedIslandToolbarControls& toolbar);

}  // namespace notchbar
