#pragma once
// The collapsed island while the host asks for a compact reminder: one mark for the reminder's
// phase (a red warning sign for an error, else the mascot in the phase's state) and the pill,
// split around a hardware notch or across a plain island. Only the phase is read; when the
// reminder ends does not change what is drawn.

#include <string>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "ui/identity.h"
#include "ui/view.h"

namespace notchbar {

struct CompactReminderView {
  AgentIslandCompactReminder reminder;
  AgentIslandPillSnapshot pillSnapshot;
  AgentIslandLayout layout;
  std::string mascotSkin;
  ui::Namespace runningMascotNamespace;
};

ui::View compactReminderView(const CompactReminderView& view);

}  // namespace notchbar
