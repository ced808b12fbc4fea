#pragma once
// The small square marker beside a session (group or companion avatar, the agent's vendor mark,
// the animated mascot, or a tinted dot with a state symbol), the short coloured status word of a
// session row, and the two colour rules every island view shares for a session's state.

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/color.h"
#include "ui/identity.h"
#include "ui/view.h"

namespace notchbar {

// True unless the phase is exactly "needs-interaction", "completed" or "error": an unknown phase
// counts as running.
bool isRunningSession(const AgentIslandSession& session);

// Orange, blue and red for "running", "needs-interaction" and "error"; white at 0.68 otherwise.
ui::Color statusAccentColor(const AgentIslandSession& session);
// The same three colours; white at 0.92 otherwise.
ui::Color sessionIdentityColor(const AgentIslandSession& session);

struct StatusDot {
  AgentIslandSession session;
  bool compact = false;
  bool showsRunningAnimation = true;
  std::string mascotSkin = std::string(defaultAgentIslandMascotSkin);
  std::optional<ui::Namespace> runningMascotNamespace;
  std::optional<double> size;
};

ui::View statusDot(const StatusDot& dot);

ui::View sessionStatusLabel(const AgentIslandSession& session, const AgentIslandStrings& strings);

}  // namespace notchbar
