#pragma once
// Snapshots of the system login window for the screen unlocker: the one login window process
// at its fixed path, its identity, its code checked against the system's login window
// requirement, and the accessibility nodes of its one chosen window; and the re-validation
// that a later snapshot still shows the same process, window, field and account label.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_console_state.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_unlock_profile.h"
#include "platform/accessibility.h"
#include "platform/applications.h"
#include "platform/codesign.h"

namespace credentials {

struct LoginWindowSnapshot {
  platform::RunningApplication application;
  MacUnlockProcessIdentity launch;
  platform::codesign::RunningCode code;
  std::vector<platform::ax::Element> elements;  // element 0 is the window
  MacUnlockProfile::Nodes nodes;
};

struct LoginWindowTarget {
  LoginWindowSnapshot snapshot;
  MacUnlockProfile::FieldSelection selection;
};

// One attribute: absent for "no value" and "unsupported", unlockUnavailable for any other
// failure.
Result<std::optional<platform::ax::Value>> unlockAttribute(const platform::ax::Element& element, std::string_view name);

// One element as a profile node; the display names decide whether an account label matches.
Result<MacUnlockProfile::Node> readUnlockNode(platform::ax::Element element, std::optional<int> parent,
                                              const std::set<std::string>& displayNames);
Result<std::vector<platform::ax::Element>> readUnlockChildren(const platform::ax::Element& element);

Result<LoginWindowSnapshot> collectLoginWindow(const MacSystemAccount& account,
                                               const std::optional<platform::ax::Element>& cleanupWindow);
Result<LoginWindowSnapshot> validateLoginWindow(const LoginWindowTarget& target, const MacSystemAccount& account,
                                                bool forCleanup);

}  // namespace credentials
