#pragma once
// What the island shows while the host reports no current session: collapsed, a small idle
// mascot and the quota chips or the application's name; expanded, the top bar above the
// create-conversation card. User actions go out only through the event sink.

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "ui/view.h"

namespace notchbar {

struct IdleIslandView {
  AgentIslandLayout layout;
  std::vector<AgentIslandQuotaItem> quota;
  AgentIslandStrings strings;
  bool soundEnabled = true;
  std::string mascotSkin;
  EventSink eventSink;
};

ui::View idleIslandView(const IdleIslandView& view);

}  // namespace notchbar
