#pragma once
// The small capsules that answer an agent from the expanded island: the row of permission
// decisions (deny, optionally allow for the whole session, allow once) and the inline capsule
// that opens a session waiting for other input. They only call what the row gives them.

#include <functional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/view.h"

namespace notchbar {

struct PermissionActionButton {
  enum class Role { primary, secondary };
  std::string label;
  std::string systemImage;
  Role role = Role::secondary;
  std::function<void()> action;
};

// Brighter while the pointer is over it.
ui::View permissionActionButton(const PermissionActionButton& button);

// The decision words handed to `onAction`.
inline constexpr const char* kPermissionDeny = "deny";
inline constexpr const char* kPermissionAllowForSession = "allowForSession";
inline constexpr const char* kPermissionAllow = "allow";

struct PermissionApprovalActions {
  AgentIslandPermissionAction action;
  AgentIslandStrings strings;
  std::function<void(const std::string& decision)> onAction;
};

ui::View permissionApprovalActions(const PermissionApprovalActions& actions);

struct InteractionInlineButton {
  std::string label;
  std::function<void()> action;
};

ui::View interactionInlineButton(const InteractionInlineButton& button);

}  // namespace notchbar
