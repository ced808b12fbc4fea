#include "apps/desktop/native/agent-island/views/expanded/row/card_rules.h"

#include <algorithm>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/row/card_text.h"
#include "apps/desktop/native/agent-island/views/expanded/row/session_summary.h"
#include "base/text.h"

namespace notchbar {
namespace {

bool waitsForInput(const AgentIslandSession& session) { return session.phase == "needs-interaction"; }

}  // namespace

std::string expandedPrimaryTitle(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (session.companion) {
    if (std::string name = trimmed(session.companion->name); !name.empty()) return name;
  }
  if (std::string title = trimmed(session.title); isMeaningfulExpandedTitle(title)) return title;
  if (session.projectName) {
    if (std::string project = trimmed(*session.projectName); !project.empty()) return project;
  }
  if (session.permissionAction) return strings.permissionPromptTitle;
  // Eight user-perceived characters, so an id is never cut inside one.
  return "#" + std::string(base::graphemePrefix(session.sessionId, 8));
}

std::string expandedMetaText(const AgentIslandSession& session, double updatedAt) {
  std::vector<std::string> parts;
  if (session.permissionAction) {
    if (std::string title = trimmed(session.title); isMeaningfulExpandedTitle(title)) parts.push_back(std::move(title));
  }
  if (session.projectName) {
    if (std::string project = trimmed(*session.projectName); !project.empty()) parts.push_back(std::move(project));
  }
  parts.push_back(sourceLabel(session.agentKind));
  parts.push_back(elapsedLabel(session.startedAt, updatedAt));
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += kCardSeparator;
    out += part;
  }
  return out;
}

std::optional<std::string> companionGroupName(const AgentIslandSession& session) {
  if (!session.companion || !session.companion->groupName) return std::nullopt;
  std::string name = trimmed(*session.companion->groupName);
  if (name.empty()) return std::nullopt;
  return name;
}

double expandedCardFillOpacity(const AgentIslandSession& session, bool hovered) {
  return (waitsForInput(session) ? 0.065 : 0.035) + (hovered ? 0.035 : 0);
}

double expandedCardStrokeOpacity(const AgentIslandSession& session, bool hovered) {
  const double resting = waitsForInput(session) ? 0.18 : 0;
  return hovered ? std::max(0.1, resting) : resting;
}

}  // namespace notchbar
