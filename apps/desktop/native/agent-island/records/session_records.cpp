#include "apps/desktop/native/agent-island/records/session_records.h"

#include "apps/desktop/native/agent-island/records/list_bounds.h"
#include "apps/desktop/native/agent-island/records/record_decoding.h"
#include "base/json_bounds.h"

namespace notchbar {

std::optional<AgentIslandCompanion> AgentIslandCompanion::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<AgentIslandCompanion>(json, error, [](base::FieldReader& r) {
    return AgentIslandCompanion{r.required<std::string>("name"),      r.optional<std::string>("groupName"),
                                r.required<std::string>("hue"),       r.optional<std::string>("imageJpeg"),
                                r.required<std::string>("glyph"),     r.required<bool>("glyphIsInitial")};
  });
}

std::optional<AgentIslandGroupChat> AgentIslandGroupChat::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<AgentIslandGroupChat>(json, error, [](base::FieldReader& r) {
    return AgentIslandGroupChat{base::requiredAtMost<std::vector<AgentIslandCompanion>>(r, "avatars", kMaxHostGroupAvatars),
                                r.optional<std::string>("mentionLabel")};
  });
}

std::optional<AgentIslandActivityLine> AgentIslandActivityLine::fromJson(const base::Json& json,
                                                                         std::string& error) {
  return decodeRecord<AgentIslandActivityLine>(json, error, [](base::FieldReader& r) {
    return AgentIslandActivityLine{r.required<std::string>("id"), r.required<std::string>("kind"),
                                   r.required<std::string>("text")};
  });
}

std::optional<AgentIslandPermissionAction> AgentIslandPermissionAction::fromJson(const base::Json& json,
                                                                                 std::string& error) {
  return decodeRecord<AgentIslandPermissionAction>(json, error, [](base::FieldReader& r) {
    return AgentIslandPermissionAction{r.required<std::string>("requestId"), r.required<bool>("canAllowForSession")};
  });
}

std::optional<AgentIslandSession> AgentIslandSession::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<AgentIslandSession>(json, error, [](base::FieldReader& r) {
    return AgentIslandSession{r.optional<AgentIslandGroupChat>("groupChat"),
                              r.required<std::string>("sessionId"),
                              r.optional<std::string>("completionToken"),
                              r.required<std::string>("title"),
                              r.optional<AgentIslandCompanion>("companion"),
                              r.optional<std::string>("projectName"),
                              r.required<std::string>("detail"),
                              r.required<std::string>("compactDetail"),
                              r.optional<AgentIslandActivityLine>("messagePreview"),
                              r.required<std::string>("phase"),
                              r.required<std::string>("agentKind"),
                              r.optional<std::string>("interactionKind"),
                              r.optional<AgentIslandPermissionAction>("permissionAction"),
                              r.required<bool>("attention"),
                              base::requiredAtMost<std::vector<AgentIslandActivityLine>>(r, "activityLines", kMaxHostSessionLines),
                              r.required<double>("startedAt"),
                              r.required<double>("lastActivityAt")};
  });
}

const std::string& AgentIslandSession::displayTitle() const {
  if (!title.empty() || !projectName) return title;
  return *projectName;
}

}  // namespace notchbar
