#pragma once
// One agent session as the host reports it, with its companion, group chat, activity lines and
// pending permission request.

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace notchbar {

struct AgentIslandCompanion {
  std::string name;
  std::optional<std::string> groupName;
  std::string hue;
  std::optional<std::string> imageJpeg;  // base64 JPEG, no prefix
  std::string glyph;
  bool glyphIsInitial = false;

  bool operator==(const AgentIslandCompanion&) const = default;
  static std::optional<AgentIslandCompanion> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandGroupChat {
  std::vector<AgentIslandCompanion> avatars;
  std::optional<std::string> mentionLabel;

  bool operator==(const AgentIslandGroupChat&) const = default;
  static std::optional<AgentIslandGroupChat> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandActivityLine {
  std::string id;
  std::string kind;
  std::string text;

  bool operator==(const AgentIslandActivityLine&) const = default;
  static std::optional<AgentIslandActivityLine> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandPermissionAction {
  std::string requestId;
  bool canAllowForSession = false;

  bool operator==(const AgentIslandPermissionAction&) const = default;
  static std::optional<AgentIslandPermissionAction> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandSession {
  std::optional<AgentIslandGroupChat> groupChat;
  std::string sessionId;
  std::optional<std::string> completionToken;
  std::string title;
  std::optional<AgentIslandCompanion> companion;
  std::optional<std::string> projectName;
  std::string detail;
  std::string compactDetail;
  std::optional<AgentIslandActivityLine> messagePreview;
  std::string phase;
  std::string agentKind;
  std::optional<std::string> interactionKind;
  std::optional<AgentIslandPermissionAction> permissionAction;
  bool attention = false;
  std::vector<AgentIslandActivityLine> activityLines;
  double startedAt = 0;       // milliseconds since 1970
  double lastActivityAt = 0;  // milliseconds since 1970

  const std::string& id() const { return sessionId; }
  // The title, else the project name when the title is empty.
  const std::string& displayTitle() const;

  bool operator==(const AgentIslandSession&) const = default;
  static std::optional<AgentIslandSession> fromJson(const base::Json& json, std::string& error);
};

}  // namespace notchbar
