#include "apps/desktop/native/agent-island/records/pill_records.h"

#include "apps/desktop/native/agent-island/records/record_decoding.h"

namespace notchbar {

const AgentIslandPillSnapshot& AgentIslandPillSnapshot::empty() {
  static const AgentIslandPillSnapshot snapshot{std::nullopt, "idle", "", "", 0, 0, 0, 0, 0, 0};
  return snapshot;
}

std::optional<AgentIslandPillSnapshot> AgentIslandPillSnapshot::fromJson(const base::Json& json,
                                                                         std::string& error) {
  return decodeRecord<AgentIslandPillSnapshot>(json, error, [](base::FieldReader& r) {
    return AgentIslandPillSnapshot{r.optional<std::string>("priorityId"),
                                   r.required<std::string>("priorityStatus"),
                                   r.required<std::string>("priorityMicroTitle"),
                                   r.required<std::string>("priorityCompactTitle"),
                                   r.required<std::int64_t>("sessionCount"),
                                   r.required<std::int64_t>("runningSessionCount"),
                                   r.required<std::int64_t>("pendingInteractionCount"),
                                   r.required<std::int64_t>("unreadCompletedCount"),
                                   r.required<std::int64_t>("deferredRevealCount"),
                                   r.required<std::int64_t>("attentionCount")};
  });
}

std::optional<AgentIslandCompactReminder> AgentIslandCompactReminder::fromJson(const base::Json& json,
                                                                               std::string& error) {
  return decodeRecord<AgentIslandCompactReminder>(json, error, [](base::FieldReader& r) {
    return AgentIslandCompactReminder{r.required<std::string>("phase"), r.required<double>("until")};
  });
}

std::optional<AgentIslandQuotaItem> AgentIslandQuotaItem::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<AgentIslandQuotaItem>(json, error, [](base::FieldReader& r) {
    return AgentIslandQuotaItem{r.required<std::string>("id"),
                                r.required<std::string>("logoSvg"),
                                r.required<std::string>("text"),
                                r.required<std::string>("level"),
                                r.required<bool>("stale"),
                                r.required<std::string>("accessibilityLabel"),
                                r.required<bool>("lowest"),
                                r.optional<std::string>("compactText"),
                                r.required<double>("width"),
                                r.required<double>("textWidth")};
  });
}

}  // namespace notchbar
