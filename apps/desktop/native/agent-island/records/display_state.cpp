#include "apps/desktop/native/agent-island/records/display_state.h"

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/records/list_bounds.h"
#include "apps/desktop/native/agent-island/records/record_decoding.h"
#include "base/json_bounds.h"

namespace notchbar {

const AgentIslandDisplayState& AgentIslandDisplayState::empty() {
  static const AgentIslandDisplayState state{
      .compactReminder = std::nullopt,
      .quota = std::nullopt,
      .visible = true,
      .mode = "compact",
      .notchStatus = "closed",
      .displayPolicy = "closed",
      .displaySurface = "collapsed",
      .layoutMode = "compact",
      .appFocused = false,
      .smartSuppressed = false,
      .shadowVisible = false,
      .currentSessionId = std::nullopt,
      .expandedDisplayId = std::nullopt,
      .pillSnapshot = AgentIslandPillSnapshot::empty(),
      .sessions = {},
      .totalCount = 0,
      .measuredContentHeight = 0,
      .strings = AgentIslandStrings::fallback(),
      .soundSettings = AgentIslandSoundSettings::fallback(),
      .mascotSkin = std::string(defaultAgentIslandMascotSkin),
      .updatedAt = 0,
  };
  return state;
}

namespace {
// The first session with the id, else the first session; null without sessions.
const AgentIslandSession* sessionPreferring(const std::vector<AgentIslandSession>& sessions, const std::string& id) {
  if (sessions.empty()) return nullptr;
  for (const auto& session : sessions) {
    if (session.sessionId == id) return &session;
  }
  return &sessions.front();
}
}  // namespace

const AgentIslandSession* AgentIslandDisplayState::currentSession() const {
  // A priority id decides alone, even when it names no session.
  if (pillSnapshot.priorityId) return sessionPreferring(sessions, *pillSnapshot.priorityId);
  if (currentSessionId) return sessionPreferring(sessions, *currentSessionId);
  return sessions.empty() ? nullptr : &sessions.front();
}

const AgentIslandStrings& AgentIslandDisplayState::displayStrings() const {
  return strings ? *strings : AgentIslandStrings::fallback();
}

const std::vector<AgentIslandQuotaItem>& AgentIslandDisplayState::displayQuota() const {
  static const std::vector<AgentIslandQuotaItem> none;
  return quota ? *quota : none;
}

const AgentIslandSoundSettings& AgentIslandDisplayState::displaySoundSettings() const {
  return soundSettings ? *soundSettings : AgentIslandSoundSettings::fallback();
}

std::string AgentIslandDisplayState::displayMascotSkin() const {
  if (mascotSkin && AgentIslandMascotCatalog::contains(*mascotSkin)) return *mascotSkin;
  return std::string(defaultAgentIslandMascotSkin);
}

std::optional<AgentIslandDisplayState> AgentIslandDisplayState::fromJson(const base::Json& json,
                                                                         std::string& error) {
  return decodeRecord<AgentIslandDisplayState>(json, error, [](base::FieldReader& r) {
    return AgentIslandDisplayState{
        .compactReminder = r.optional<AgentIslandCompactReminder>("compactReminder"),
        .quota = base::optionalAtMost<std::vector<AgentIslandQuotaItem>>(r, "quota", kMaxHostQuotaItems),
        .visible = r.required<bool>("visible"),
        .mode = r.required<std::string>("mode"),
        .notchStatus = r.required<std::string>("notchStatus"),
        .displayPolicy = r.required<std::string>("displayPolicy"),
        .displaySurface = r.required<std::string>("displaySurface"),
        .layoutMode = r.required<std::string>("layoutMode"),
        .appFocused = r.required<bool>("appFocused"),
        .smartSuppressed = r.required<bool>("smartSuppressed"),
        .shadowVisible = r.required<bool>("shadowVisible"),
        .currentSessionId = r.optional<std::string>("currentSessionId"),
        .expandedDisplayId = r.optional<std::int64_t>("expandedDisplayId"),
        .pillSnapshot = r.required<AgentIslandPillSnapshot>("pillSnapshot"),
        .sessions = base::requiredAtMost<std::vector<AgentIslandSession>>(r, "sessions", kMaxHostSessions),
        .totalCount = r.required<std::int64_t>("totalCount"),
        .measuredContentHeight = r.required<double>("measuredContentHeight"),
        .strings = r.optional<AgentIslandStrings>("strings"),
        .soundSettings = r.optional<AgentIslandSoundSettings>("soundSettings"),
        .mascotSkin = r.optional<std::string>("mascotSkin"),
        .updatedAt = r.required<double>("updatedAt"),
    };
  });
}

}  // namespace notchbar
