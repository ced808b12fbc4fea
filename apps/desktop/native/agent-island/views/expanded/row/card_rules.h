#pragma once
// What a session card works out from its session before it draws: its title, the tooltip that
// says where and how long, the companion's group name, and how bright its fill and outline are.

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"

namespace notchbar {

// The companion's name, a meaningful title, the project, the permission prompt's title, or
// "#" and the start of the session id, the first that is there.
std::string expandedPrimaryTitle(const AgentIslandSession& session, const AgentIslandStrings& strings);
// The pending prompt's title, the project, the source and the elapsed time up to `updatedAt`,
// joined by " · ".
std::string expandedMetaText(const AgentIslandSession& session, double updatedAt);
// The companion's group name, trimmed; none when it is missing or blank.
std::optional<std::string> companionGroupName(const AgentIslandSession& session);

double expandedCardFillOpacity(const AgentIslandSession& session, bool hovered);
double expandedCardStrokeOpacity(const AgentIslandSession& session, bool hovered);

}  // namespace notchbar
