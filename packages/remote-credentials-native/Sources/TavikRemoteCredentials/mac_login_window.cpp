#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_login_window.h"

#include <algorithm>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_screen_unlocker.h"
#include "platform/permissions.h"

namespace credentials {
namespace {

namespace ax = platform::ax;
namespace cs = platform::codesign;

constexpr float kApplicationTimeout = 0.25F;
constexpr float kElementTimeout = 0.1F;
constexpr const char* kLoginWindowRequirement = R"(identifier "com.apple.loginwindow" and anchor apple)";

bool isSuccessOrAbsent(ax::Error error) {
  return error == ax::Error::success || error == ax::Error::noValue || error == ax::Error::attributeUnsupported;
}

std::optional<std::string> textOf(const std::optional<ax::Value>& value) {
  if (!value) return std::nullopt;
  if (const auto* text = value->as<std::string>()) return *text;
  return std::nullopt;
}

// The list when every member is an element.
std::optional<std::vector<ax::Element>> elementsOf(const std::optional<ax::Value>& value) {
  if (!value) return std::nullopt;
  const auto* list = value->as<ax::ValueList>();
  if (!list) return std::nullopt;
  std::vector<ax::Element> out;
  for (const auto& member : *list) {
    const auto* element = member.as<ax::Element>();
    if (!element) return std::nullopt;
    out.push_back(*element);
  }
  return out;
}

}  // namespace

Result<std::optional<ax::Value>> unlockAttribute(const ax::Element& element, std::string_view name) {
  ax::Value value;
  const auto error = ax::copyAttributeValue(element, name, value);
  if (error == ax::Error::success) return std::optional<ax::Value>(std::move(value));
  if (error == ax::Error::noValue || error == ax::Error::attributeUnsupported) return std::optional<ax::Value>{};
  return CredentialError::unlockUnavailable;
}

Result<MacUnlockProfile::Node> readUnlockNode(ax::Element element, std::optional<int> parent,
                                              const std::set<std::string>& displayNames) {
  ax::setMessagingTimeout(element, kElementTimeout);
  MacUnlockProfile::Node node;
  node.parent = parent;
  auto role = unlockAttribute(element, "AXRole");
  if (!role) return role.error();
  const auto roleText = textOf(*role);
  if (!roleText || roleText->empty()) return CredentialError::unlockUnavailable;
  node.role = *roleText;
  auto subrole = unlockAttribute(element, "AXSubrole");
  if (!subrole) return subrole.error();
  node.subrole = textOf(*subrole).value_or("");
  auto identifier = unlockAttribute(element, "AXIdentifier");
  if (!identifier) return identifier.error();
  node.identifier = textOf(*identifier).value_or("");
  if (node.identifier == "UserPasswordTextField") {
    bool settable = false;
    if (ax::isAttributeSettable(element, "AXValue", settable) != ax::Error::success) return CredentialError::unlockUnavailable;
    node.writable = settable;
  }
  auto modal = unlockAttribute(element, "AXModal");
  if (!modal) return modal.error();
  if (*modal && modal->value().as<bool>() && *modal->value().as<bool>()) return CredentialError::unlockUnavailable;
  std::vector<std::string> actions;
  const auto actionsResult = ax::copyActionNames(element, actions);
  if (!isSuccessOrAbsent(actionsResult)) return CredentialError::unlockUnavailable;
  if (node.identifier == "FocusedUser" && node.role == "AXStaticText") {
    auto value = unlockAttribute(element, "AXValue");
    if (!value) return value.error();
    node.matchesAccount = displayNames.contains(textOf(*value).value_or(""));
  }
  auto enabled = unlockAttribute(element, "AXEnabled");
  if (!enabled) return enabled.error();
  node.enabled = *enabled && enabled->value().as<bool>() && *enabled->value().as<bool>();
  node.press = actionsResult == ax::Error::success && std::find(actions.begin(), actions.end(), "AXPress") != actions.end();
  return node;
}

Result<std::vector<ax::Element>> readUnlockChildren(const ax::Element& element) {
  auto children = unlockAttribute(element, "AXChildren");
  if (!children) return children.error();
  return elementsOf(*children).value_or(std::vector<ax::Element>{});
}

Result<LoginWindowSnapshot> collectLoginWindow(const MacSystemAccount& account,
                                               const std::optional<ax::Element>& cleanupWindow) {
  if (!platform::permissions::isProcessTrusted()) return CredentialError::accessibilityRequired;
  auto console = MacConsoleState::read(account);
  if (!console) return console.error();
  if (!console->locked) return CredentialError::unlockUnavailable;

  std::vector<platform::RunningApplication> found;
  for (const auto& app : platform::runningApplications()) {
    if (app.bundleId.empty() || app.executablePath.empty()) continue;
    if (app.bundleId == kLoginWindowBundleId && app.executablePath == kLoginWindowPath) found.push_back(app);
  }
  if (found.size() != 1) return CredentialError::unlockUnavailable;
  const auto& application = found.front();

  auto launch = MacUnlockProcessIdentity::read(application.pid, account.uid);
  if (!launch) return launch.error();
  const auto requirement = cs::Requirement::compile(kLoginWindowRequirement);
  const auto code = cs::copyGuestWithProcessId(application.pid);
  if (!requirement || !code || cs::checkValidity(*code, &*requirement) != cs::Status::ok) {
    return CredentialError::invalidIdentity;
  }

  auto appElement = ax::application(application.pid);
  ax::setMessagingTimeout(appElement, kApplicationTimeout);
  auto windowsValue = unlockAttribute(appElement, "AXWindows");
  if (!windowsValue) return windowsValue.error();
  const auto windows = elementsOf(*windowsValue);
  if (!windows) return CredentialError::unlockUnavailable;

  auto names = account.unambiguousDisplayNames();
  if (!names) return names.error();
  const std::set<std::string> displayNames = std::move(*names);
  auto collected = MacUnlockWindowCollector::collect<ax::Element>(
      *windows, cleanupWindow, NativeChannel::systemUptime,
      [](const ax::Element& a, const ax::Element& b) { return a == b; },
      [&](const ax::Element& e, std::optional<int> parent) { return readUnlockNode(e, parent, displayNames); },
      [](const ax::Element& e) { return readUnlockChildren(e); });
  if (!collected) return collected.error();
  return LoginWindowSnapshot{application, *launch, *code, std::move(collected->elements), std::move(collected->nodes)};
}

Result<LoginWindowSnapshot> validateLoginWindow(const LoginWindowTarget& target, const MacSystemAccount& account,
                                                bool forCleanup) {
  const auto& old = target.snapshot;
  if (!platform::runningApplication(old.application.pid)) return CredentialError::invalidIdentity;
  auto launch = MacUnlockProcessIdentity::read(old.application.pid, account.uid);
  if (!launch) return launch.error();
  if (*launch != old.launch) return CredentialError::invalidIdentity;
  if (cs::checkValidity(old.code, nullptr) != cs::Status::ok) return CredentialError::invalidIdentity;
  auto fresh = collectLoginWindow(account, forCleanup ? std::optional<ax::Element>(old.elements[0]) : std::nullopt);
  if (!fresh) return fresh.error();
  auto selection = MacUnlockProfile::selectField(fresh->nodes);
  if (!selection) return selection.error();
  const auto at = [](const LoginWindowSnapshot& s, int index) { return s.elements[static_cast<std::size_t>(index)]; };
  const bool same = fresh->application.pid == old.application.pid && fresh->launch == *launch &&
                    fresh->elements[0] == old.elements[0] &&
                    at(*fresh, selection->field) == at(old, target.selection.field) &&
                    (!selection->label || !target.selection.label ||
                     at(*fresh, *selection->label) == at(old, *target.selection.label));
  if (!same) return CredentialError::unlockUnavailable;
  fresh->launch = *launch;
  return fresh;
}

}  // namespace credentials
