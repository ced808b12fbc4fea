#include "apps/desktop/native/agent-island/runtime/debug_harness.h"

#include <algorithm>
#include <string>

namespace notchbar::AgentIslandDebugHarness {

namespace provider = AgentIslandScreenMetricsProvider;

namespace {

// The screen used without any screen at all.
constexpr AgentIslandRect kFallbackScreen{0, 0, 1728, 1117};
// How far right of the middle the sample sits beside a system island: its half width, a gap
// and the sample's own half width.
constexpr double kSystemIslandOffset = 131 + 12 + 149;

struct MockSession {
  const char* id;
  const char* title;
  const char* phase;
  const char* agentKind;
  const char* projectName;
  const char* detail;
  double startedAgo;  // milliseconds before now
  const char* secondLineKind;
  const char* secondLineText;
};

constexpr MockSession kMockSessions[] = {
    {"debug-1", "Run island review", "running", "codex", "agent-island", "$ ctest -R notchbar", 42000, "tool",
     "Reading island_controller.cpp"},
    {"debug-2", "Approve file edit", "needs-interaction", "claude", "desktop", "island_layout.cpp", 68000, "assistant",
     "Wants to edit island_layout.cpp"},
    {"debug-3", "Polish compact status", "running", "codex", "agent-island", "Thinking", 95000, "assistant",
     "Comparing the compact widths"},
    {"debug-4", "Render mock payload", "completed", "codex", "native-helper", "", 132000, "assistant",
     "The payload renders"},
    {"debug-5", "Fix notification edge case", "error", "claude", "main", "Renderer did not ACK", 164000, "tool",
     "Renderer did not ACK"},
    {"debug-6", "Update settings copy", "running", "codex", "renderer", "$ pnpm lint", 190000, "tool", "$ pnpm lint"},
    {"debug-7", "Archive old task", "completed", "codex", "server", "", 240000, "assistant", "Archived"},
};

std::vector<AgentIslandSession> mockSessions(double now) {
  std::vector<AgentIslandSession> sessions;
  for (const auto& m : kMockSessions) {
    AgentIslandSession s;
    s.sessionId = m.id;
    s.title = m.title;
    s.phase = m.phase;
    s.agentKind = m.agentKind;
    s.projectName = m.projectName;
    s.detail = m.detail;
    s.compactDetail = m.detail;
    s.startedAt = now - m.startedAgo;
    s.lastActivityAt = s.startedAt + 18000;
    s.attention = s.phase == "needs-interaction" || s.phase == "completed" || s.phase == "error";
    s.activityLines.push_back({s.sessionId + "-1", "user", s.title});
    s.activityLines.push_back({s.sessionId + "-2", m.secondLineKind, m.secondLineText});
    if (s.sessionId == "debug-2") {
      s.interactionKind = "permission";
      s.permissionAction = AgentIslandPermissionAction{"debug-2-request", true};
    }
    sessions.push_back(std::move(s));
  }
  return sessions;
}

AgentIslandStrings mockStrings() {
  AgentIslandStrings s;
  s.appName = "Tavik";
  s.newConversationTitle = "New session";
  s.newConversationHint = "Start a new session";
  s.muteSound = "Mute Dovad Odeza";
  s.enableSound = "Enable Dovad Odeza sound";
  s.settings = "Dovad Odeza settings";
  s.newMessage = "New message";
  s.review = "Review";
  s.needsInput = "Needs your input";
  s.completed = "Finished";
  s.error = "Failed";
  s.input = "Input";
  s.done = "Done";
  s.running = "Working";
  s.awaitingPermission = "Awaiting permission";
  s.awaitingQuestion = "Awaiting your reply";
  s.awaitingPlan = "Awaiting plan review";
  s.permissionPromptTitle = "Confirm permission";
  s.allowOnce = "Allow once";
  s.alwaysAllowForSession = "Always allow";
  s.deny = "Deny";
  return s;
}

}  // namespace

AgentIslandDisplayState displayState(std::string_view displayPolicy, std::string_view displaySurface,
                                     std::string_view currentSessionId, std::vector<AgentIslandSession> sessions,
                                     double now) {
  auto current = std::find_if(sessions.begin(), sessions.end(),
                              [&](const AgentIslandSession& s) { return s.sessionId == currentSessionId; });
  if (current == sessions.end()) current = sessions.begin();
  std::int64_t running = 0;
  std::int64_t pending = 0;
  std::int64_t finished = 0;
  for (const auto& s : sessions) {
    running += s.phase == "running" ? 1 : 0;
    pending += s.phase == "needs-interaction" ? 1 : 0;
    finished += s.phase == "completed" || s.phase == "error" ? 1 : 0;
  }
  const std::string title =
      current->title.empty() && current->projectName ? *current->projectName : current->title;

  AgentIslandDisplayState state = AgentIslandDisplayState::empty();
  state.compactReminder.reset();
  state.quota.reset();
  state.visible = true;
  state.mode = "expanded";
  state.notchStatus = "expanded";
  state.displayPolicy = displayPolicy;
  state.displaySurface = displaySurface;
  state.layoutMode = "normal";
  state.appFocused = false;
  state.smartSuppressed = false;
  state.shadowVisible = true;
  state.currentSessionId = current->sessionId;
  state.expandedDisplayId.reset();
  state.pillSnapshot = AgentIslandPillSnapshot{current->sessionId,
                                               current->phase,
                                               title,
                                               title,
                                               static_cast<std::int64_t>(sessions.size()),
                                               running,
                                               pending,
                                               finished,
                                               1,
                                               pending + finished};
  state.totalCount = static_cast<std::int64_t>(sessions.size());
  state.sessions = std::move(sessions);
  state.measuredContentHeight = 0;
  state.strings = mockStrings();
  state.soundSettings = AgentIslandSoundSettings::fallback();
  state.mascotSkin = "wimbly";
  state.updatedAt = now;
  return state;
}

AgentIslandDisplayState debugState(std::string_view mode, double now) {
  auto sessions = mockSessions(now);
  if (mode == kIdleMode) return AgentIslandDisplayState::empty();
  if (mode == kCompletionMode) return displayState("completionReveal", "completionCard", "debug-4", std::move(sessions), now);
  if (mode == kInteractionMode) {
    return displayState("interactionReveal", "interactionCard", "debug-2", std::move(sessions), now);
  }
  return displayState("manualExpanded", "sessionList", "debug-1", std::move(sessions), now);
}

std::optional<SampleUpdate> makeUpdate(std::optional<std::string_view> mode, const ScreenReading& screens, double now) {
  if (!mode || mode->empty()) return std::nullopt;
  const auto& config = screens.configuration;
  std::optional<std::size_t> index;
  if (config.main()) {
    index = config.mainIndex;
  } else if (!config.screens.empty()) {
    index = 0;
  }
  AgentIslandRect rect = kFallbackScreen;
  std::int64_t displayId = 1;
  if (index) {
    const auto& screen = config.screens[*index];
    rect = {screen.frame.x, screen.frame.y, screen.frame.width, screen.frame.height};
    const std::int64_t number = provider::displayId(screen);
    displayId = number != 0 ? number : 1;
  }
  const double width = std::min(std::max(rect.width - 40, 428.0), 800.0);
  double centre = rect.x + rect.width / 2;
  if (index && provider::screenHasSystemIsland(screens, *index)) {
    centre = std::min(centre + kSystemIslandOffset, rect.x + rect.width - width / 2);
  }
  AgentIslandCarrierFrame frame;
  frame.x = centre - width / 2;
  frame.y = 0;
  frame.width = width;
  frame.height = 640;
  frame.displayId = displayId;
  frame.displayBounds = {rect.x, 0, rect.width, rect.height};
  return SampleUpdate{debugState(*mode, now), frame};
}

}  // namespace notchbar::AgentIslandDebugHarness
