#pragma once
// Minimal valid host records as JSON, for tests to start from and break one field at a time.

#include <string>

#include "base/json.h"

namespace notchbar::testing {

inline base::Json validRect() { return base::Json{{"x", 0}, {"y", 0}, {"width", 1512}, {"height", 982}}; }

inline base::Json validCarrierFrame(std::int64_t displayId = 1) {
  return base::Json{{"x", 416},      {"y", 0},        {"width", 680},
                    {"height", 54},  {"displayId", displayId}, {"displayBounds", validRect()}};
}

// The frame on display 1, or on display 2: a 1920 × 1080 display to the right of the first.
inline base::Json carrierFrameOnDisplay(std::int64_t displayId) {
  base::Json frame = validCarrierFrame(displayId);
  if (displayId == 2) {
    frame["x"] = 1512 + (1920 - 680) / 2;
    frame["displayBounds"] = base::Json{{"x", 1512}, {"y", 0}, {"width", 1920}, {"height", 1080}};
  }
  return frame;
}

inline base::Json validCompanion() {
  return base::Json{{"name", "Ada"}, {"hue", "teal"}, {"glyph", "A"}, {"glyphIsInitial", true}};
}

inline base::Json validActivityLine(std::string id = "l1") {
  return base::Json{{"id", std::move(id)}, {"kind", "assistant"}, {"text", "Reading files"}};
}

inline base::Json validSession(std::string id = "s1") {
  return base::Json{{"sessionId", std::move(id)},
                    {"title", "Fix the build"},
                    {"detail", "Running tests"},
                    {"compactDetail", "Tests"},
                    {"phase", "running"},
                    {"agentKind", "codex"},
                    {"attention", false},
                    {"activityLines", base::Json::array({validActivityLine()})},
                    {"startedAt", 1700000000000.0},
                    {"lastActivityAt", 1700000018000.0}};
}

inline base::Json validPillSnapshot() {
  return base::Json{{"priorityStatus", "running"},   {"priorityMicroTitle", ""},  {"priorityCompactTitle", ""},
                    {"sessionCount", 1},            {"runningSessionCount", 1}, {"pendingInteractionCount", 0},
                    {"unreadCompletedCount", 0},    {"deferredRevealCount", 0}, {"attentionCount", 0}};
}

inline base::Json validQuotaItem(std::string id = "q1") {
  return base::Json{{"id", std::move(id)}, {"logoSvg", "<svg/>"}, {"text", "42%"},
                    {"level", "warn"},     {"stale", false},      {"accessibilityLabel", "42 percent used"},
                    {"lowest", true},      {"width", 64},         {"textWidth", 30}};
}

inline base::Json validStrings() {
  base::Json s = base::Json::object();
  for (const char* key :
       {"newConversationTitle", "newConversationHint", "muteSound", "enableSound", "settings", "newMessage",
        "review", "needsInput", "completed", "error", "input", "done", "running", "awaitingPermission",
        "awaitingQuestion", "awaitingPlan", "permissionPromptTitle", "allowOnce", "alwaysAllowForSession",
        "deny"}) {
    s[key] = std::string("host ") + key;
  }
  return s;
}

inline base::Json validState() {
  return base::Json{{"visible", true},
                    {"mode", "compact"},
                    {"notchStatus", "closed"},
                    {"displayPolicy", "auto"},
                    {"displaySurface", "collapsed"},
                    {"layoutMode", "compact"},
                    {"appFocused", false},
                    {"smartSuppressed", false},
                    {"shadowVisible", false},
                    {"pillSnapshot", validPillSnapshot()},
                    {"sessions", base::Json::array({validSession()})},
                    {"totalCount", 1},
                    {"measuredContentHeight", 0},
                    {"updatedAt", 1700000020000.0}};
}

inline base::Json validUpdate() {
  return base::Json{{"type", "update"}, {"state", validState()}, {"frames", base::Json::array({validCarrierFrame()})}};
}

}  // namespace notchbar::testing
