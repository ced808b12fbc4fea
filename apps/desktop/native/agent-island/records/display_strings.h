#pragma once
// The texts the island shows, translated by the host, and their built-in English fallback.

#include <optional>
#include <string>

#include "base/json.h"

namespace notchbar {

struct AgentIslandStrings {
  std::optional<std::string> appName;
  std::string newConversationTitle;
  std::string newConversationHint;
  std::string muteSound;
  std::string enableSound;
  std::string settings;
  std::string newMessage;
  std::string review;
  std::string needsInput;
  std::string completed;
  std::string error;
  std::string input;
  std::string done;
  std::string running;
  std::string awaitingPermission;
  std::string awaitingQuestion;
  std::string awaitingPlan;
  std::string permissionPromptTitle;
  std::string allowOnce;
  std::string alwaysAllowForSession;
  std::string deny;
  std::optional<std::string> markRead;
  std::optional<std::string> archive;

  static const AgentIslandStrings& fallback();
  // The application name of the idle island: `appName`, else the product's own name.
  std::string displayAppName() const;

  bool operator==(const AgentIslandStrings&) const = default;
  static std::optional<AgentIslandStrings> fromJson(const base::Json& json, std::string& error);
};

}  // namespace notchbar
