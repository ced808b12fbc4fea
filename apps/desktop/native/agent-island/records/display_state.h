#pragma once
// The whole island state the host sends with each update, and the values derived from it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "apps/desktop/native/agent-island/records/sound_settings.h"
#include "base/json.h"

namespace notchbar {

struct AgentIslandDisplayState {
  std::optional<AgentIslandCompactReminder> compactReminder;
  std::optional<std::vector<AgentIslandQuotaItem>> quota;
  bool visible = true;
  std::string mode;
  std::string notchStatus;
  std::string displayPolicy;
  std::string displaySurface;
  std::string layoutMode;
  bool appFocused = false;
  bool smartSuppressed = false;
  bool shadowVisible = false;
  std::optional<std::string> currentSessionId;
  std::optional<std::int64_t> expandedDisplayId;
  AgentIslandPillSnapshot pillSnapshot;
  std::vector<AgentIslandSession> sessions;
  std::int64_t totalCount = 0;
  double measuredContentHeight = 0;
  std::optional<AgentIslandStrings> strings;
  std::optional<AgentIslandSoundSettings> soundSettings;
  std::optional<std::string> mascotSkin;
  double updatedAt = 0;  // milliseconds since 1970

  // The state of every island before its first update.
  static const AgentIslandDisplayState& empty();

  // The session the compact island shows; null when there are no sessions. Points into
  // `sessions`.
  const AgentIslandSession* currentSession() const;
  const AgentIslandStrings& displayStrings() const;
  const std::vector<AgentIslandQuotaItem>& displayQuota() const;
  const AgentIslandSoundSettings& displaySoundSettings() const;
  std::string displayMascotSkin() const;

  static std::optional<AgentIslandDisplayState> fromJson(const base::Json& json, std::string& error);
};

}  // namespace notchbar
