#include "apps/desktop/native/agent-island/views/marks/status_dot.h"

#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "apps/desktop/native/agent-island/views/marks/running_mascot_icon.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_icon.h"
#include "ui/font.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace notchbar {
namespace {

struct StateSymbol {
  const char* name;
  double baseSize;
};

std::optional<StateSymbol> stateSymbol(const std::string& phase) {
  if (phase == "needs-interaction") return StateSymbol{"questionmark.bubble", 11};
  if (phase == "completed") return StateSymbol{"checkmark", 11};
  if (phase == "error") return StateSymbol{"exclamationmark.triangle", 10};
  return std::nullopt;
}

ui::View tintedDot(const AgentIslandSession& session, double side) {
  const bool completed = session.phase == "completed";
  const ui::Color accent = statusAccentColor(session);
  ui::View symbol;
  if (const auto s = stateSymbol(session.phase)) {
    symbol = ui::symbol(s->name)
                 .font(ui::Font::system(s->baseSize * side / 20, ui::FontWeight::semibold))
                 .foregroundColor(accent.opacity(completed ? 0.78 : 0.96));
  }
  return ui::zStack({ui::fill(ui::Shape::circle(), accent.opacity(completed ? 0.08 : 0.13)), symbol});
}

ui::View marker(const StatusDot& dot, double side) {
  const AgentIslandSession& session = dot.session;
  if (session.groupChat) return groupAvatar(*session.groupChat, side);
  if (session.companion) return companionStatusAvatar(session, *session.companion, side);
  const bool running = isRunningSession(session);
  if (!dot.compact && dot.showsRunningAnimation && running) {
    const bool highlighted = session.phase == "completed" && session.attention;
    return sessionVendorIcon(session, running, highlighted, dot.size.value_or(20));
  }
  if (dot.showsRunningAnimation) {
    if (const auto state = mascotAnimationState(session.phase)) {
      if (dot.runningMascotNamespace) return runningMascotIcon(dot.mascotSkin, *state, side, *dot.runningMascotNamespace);
      return agentIslandMascotView(dot.mascotSkin, *state, side).frame(side, side);
    }
  }
  return tintedDot(session, side);
}

// The word the expanded header shows for a session's state.
const std::string& statusWord(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (session.phase == "needs-interaction") return strings.input;
  if (session.phase == "completed") return strings.done;
  if (session.phase == "error") return strings.error;
  return strings.running;
}

}  // namespace

bool isRunningSession(const AgentIslandSession& session) {
  return session.phase != "needs-interaction" && session.phase != "completed" && session.phase != "error";
}

ui::Color statusAccentColor(const AgentIslandSession& session) {
  if (session.phase == "running") return agentIslandOrange;
  if (session.phase == "needs-interaction") return agentIslandBlue;
  if (session.phase == "error") return agentIslandErrorRed;
  return ui::Color::white(1, 0.68);
}

ui::Color sessionIdentityColor(const AgentIslandSession& session) {
  if (session.phase == "running") return agentIslandOrange;
  if (session.phase == "needs-interaction") return agentIslandBlue;
  if (session.phase == "error") return agentIslandErrorRed;
  return ui::Color::white(1, 0.92);
}

ui::View statusDot(const StatusDot& dot) {
  const double side = dot.size.value_or(dot.compact ? 18 : 20);
  return ui::zStack({marker(dot, side)}).frame(side, side);
}

ui::View sessionStatusLabel(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  return ui::text(statusWord(session, strings), {.lineLimit = 1})
      .font(ui::Font::system(11))
      .foregroundColor(statusAccentColor(session).opacity(session.attention ? 0.95 : 0.85))
      .fixedSize(true, false)
      .frame(std::nullopt, 20)
      .layoutPriority(2);
}

}  // namespace notchbar
