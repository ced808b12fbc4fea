#pragma once
// The compact pill's counts and titles, the compact reminder and the quota chips.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace notchbar {

struct AgentIslandPillSnapshot {
  std::optional<std::string> priorityId;
  std::string priorityStatus;
  std::string priorityMicroTitle;
  std::string priorityCompactTitle;
  std::int64_t sessionCount = 0;
  std::int64_t runningSessionCount = 0;
  std::int64_t pendingInteractionCount = 0;
  std::int64_t unreadCompletedCount = 0;
  std::int64_t deferredRevealCount = 0;
  std::int64_t attentionCount = 0;

  bool operator==(const AgentIslandPillSnapshot&) const = default;
  static const AgentIslandPillSnapshot& empty();
  static std::optional<AgentIslandPillSnapshot> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandCompactReminder {
  std::string phase;
  double until = 0;

  bool operator==(const AgentIslandCompactReminder&) const = default;
  static std::optional<AgentIslandCompactReminder> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandQuotaItem {
  std::string id;
  std::string logoSvg;
  std::string text;
  std::string level;
  bool stale = false;
  std::string accessibilityLabel;
  bool lowest = false;
  std::optional<std::string> compactText;
  double width = 0;
  double textWidth = 0;

  bool operator==(const AgentIslandQuotaItem&) const = default;
  static std::optional<AgentIslandQuotaItem> fromJson(const base::Json& json, std::string& error);
};

}  // namespace notchbar
