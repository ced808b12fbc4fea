#pragma once
// The expanded idle island's one large card: a plus in a disc, the invitation to start a
// conversation with its hint below, and an arrow. The whole card, transparent parts too, takes
// the click; hovering it only brightens its colours.

#include <functional>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "ui/view.h"

namespace notchbar {

struct IdleCreateConversationRow {
  AgentIslandStrings strings;  // its title and hint
  std::function<void()> action;
};

ui::View idleCreateConversationRow(const IdleCreateConversationRow& row);

}  // namespace notchbar
