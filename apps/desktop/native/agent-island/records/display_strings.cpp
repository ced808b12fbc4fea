#include "apps/desktop/native/agent-island/records/display_strings.h"

#include "apps/desktop/native/agent-island/records/record_decoding.h"

namespace notchbar {

namespace {
constexpr const char* kDefaultAppName = "Tavik";
}

const AgentIslandStrings& AgentIslandStrings::fallback() {
  static const AgentIslandStrings strings{
      .appName = kDefaultAppName,
      .newConversationTitle = "New conversation",
      .newConversationHint = "Start a new session",
      .muteSound = "Mute Dovad Odeza",
      .enableSound = "Enable Dovad Odeza sound",
      .settings = "Dovad Odeza settings",
      .newMessage = "New message",
      .review = "Review",
      .needsInput = "Needs input",
      .completed = "Completed",
      .error = "Error",
      .input = "Input",
      .done = "Done",
      .running = "Running",
      .awaitingPermission = "Awaiting permission",
      .awaitingQuestion = "Awaiting your reply",
      .awaitingPlan = "Awaiting plan review",
      .permissionPromptTitle = "Confirm permission",
      .allowOnce = "Allow once",
      .alwaysAllowForSession = "Always allow",
      .deny = "Deny",
      .markRead = std::nullopt,
      .archive = std::nullopt,
  };
  return strings;
}

std::string AgentIslandStrings::displayAppName() const { return appName.value_or(kDefaultAppName); }

std::optional<AgentIslandStrings> AgentIslandStrings::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<AgentIslandStrings>(json, error, [](base::FieldReader& r) {
    return AgentIslandStrings{r.optional<std::string>("appName"),
                              r.required<std::string>("newConversationTitle"),
                              r.required<std::string>("newConversationHint"),
                              r.required<std::string>("muteSound"),
                              r.required<std::string>("enableSound"),
                              r.required<std::string>("settings"),
                              r.required<std::string>("newMessage"),
                              r.required<std::string>("review"),
                              r.required<std::string>("needsInput"),
                              r.required<std::string>("completed"),
                              r.required<std::string>("error"),
                              r.required<std::string>("input"),
                              r.required<std::string>("done"),
                              r.required<std::string>("running"),
                              r.required<std::string>("awaitingPermission"),
                              r.required<std::string>("awaitingQuestion"),
                              r.required<std::string>("awaitingPlan"),
                              r.required<std::string>("permissionPromptTitle"),
                              r.required<std::string>("allowOnce"),
                              r.required<std::string>("alwaysAllowForSession"),
                              r.required<std::string>("deny"),
                              r.optional<std::string>("markRead"),
                              r.optional<std::string>("archive")};
  });
}

}  // namespace notchbar
