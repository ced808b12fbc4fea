#pragma once
// The collapsed island while there is a current session: its status dot, its title, a dimmer
// detail and the pill. Across a plain island they run in one line that drops the pill and the
// detail as the island narrows; around a hardware notch they are split, status and title on the
// left, detail and pill on the right, the texts fading in as the sides widen. A reminder takes
// the place of all of it, and an island no wider than the notch shows nothing.

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/identity.h"
#include "ui/view.h"

namespace notchbar {

struct CompactSessionView {
  AgentIslandSession session;
  AgentIslandPillSnapshot pillSnapshot;
  std::optional<AgentIslandCompactReminder> reminder;
  AgentIslandLayout layout;
  std::string mascotSkin;
  ui::Namespace runningMascotNamespace;
};

ui::View compactSessionView(const CompactSessionView& view);

}  // namespace notchbar
