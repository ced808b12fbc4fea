#pragma once
// The expanded island's first line, 24 high: the running mascot of the current session and an
// optional title, the quota chips, and the toolbar of sound, settings and new message, which
// fades in a moment after it shows. Its buttons only send events; the host decides.

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/records/shared_record.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "ui/identity.h"
#include "ui/view.h"

namespace notchbar {

struct ExpandedIslandTopBar {
  std::optional<std::string> title;
  std::optional<AgentIslandMascotAnimationState> mascotState;  // none: no mascot icon
  std::vector<AgentIslandQuotaItem> quota;
  AgentIslandLayout layout;  // the island's: the bar spans its width less the cards' margins
  SharedRecord<AgentIslandStrings> strings;  // shared with the content shown
  bool soundEnabled = true;
  std::string mascotSkin;
  ui::Namespace runningMascotNamespace;
  EventSink eventSink;  // forwards to the island's one owner, whichever build made it: not compared

  // Equal when they show the same: a list built again for its rows leaves the bar as it was.
  bool operator==(const ExpandedIslandTopBar& other) const {
    return title == other.title && mascotState == other.mascotState && quota == other.quota && layout == other.layout &&
           strings == other.strings && soundEnabled == other.soundEnabled && mascotSkin == other.mascotSkin &&
           runningMascotNamespace == other.runningMascotNamespace;
  }
};

ui::View expandedIslandTopBar(const ExpandedIslandTopBar& given);

}  // namespace notchbar
