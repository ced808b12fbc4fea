#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_unlock_profile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace credentials {
namespace {

using Node = MacUnlockProfile::Node;
using Nodes = MacUnlockProfile::Nodes;

constexpr std::array<std::string_view, 6> kExcludedRoles = {"AXSheet", "AXList", "AXTable", "AXOutline", "AXComboBox",
                                                            "AXPopUpButton"};
constexpr std::array<std::string_view, 2> kExcludedSubroles = {"AXDialog", "AXSystemDialog"};

template <class Pred>
std::vector<int> indicesWhere(const Nodes& nodes, Pred pred) {
  std::vector<int> out;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (pred(nodes[i])) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<int> withIdentifier(const Nodes& nodes, std::string_view identifier) {
  return indicesWhere(nodes, [&](const Node& n) { return n.identifier == identifier; });
}

bool contains(auto list, std::string_view value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

Result<std::optional<int>> MacUnlockProfile::accountLabel(const Nodes& nodes) {
  if (nodes.empty() || nodes[0].identifier != "login" || nodes[0].role != "AXWindow") {
    return CredentialError::unlockUnavailable;
  }
  for (const auto& node : nodes) {
    if (contains(kExcludedRoles, node.role) || contains(kExcludedSubroles, node.subrole)) {
      return CredentialError::unlockUnavailable;
    }
  }
  const auto labels = withIdentifier(nodes, "FocusedUser");
  if (labels.size() >= 2) return CredentialError::unlockUnavailable;
  if (labels.empty()) return std::optional<int>{};
  const Node& label = nodes[static_cast<std::size_t>(labels[0])];
  if (label.role != "AXStaticText" || !label.matchesAccount) return CredentialError::unlockUnavailable;
  return std::optional<int>{labels[0]};
}

Result<MacUnlockProfile::FieldSelection> MacUnlockProfile::selectField(const Nodes& nodes) {
  auto label = accountLabel(nodes);
  if (!label) return label.error();
  const auto textFields = indicesWhere(nodes, [](const Node& n) { return n.role == "AXTextField"; });
  const auto fields = withIdentifier(nodes, "UserPasswordTextField");
  const auto buttons = withIdentifier(nodes, "LUIBUTTON_GO");
  if (textFields.size() != 1 || fields.size() != 1 || buttons.size() > 1) return CredentialError::unlockUnavailable;
  const Node& field = nodes[static_cast<std::size_t>(fields[0])];
  if (field.role != "AXTextField" || field.subrole != "AXSecureTextField" || !field.enabled || !field.writable ||
      !field.parent || *field.parent < 0 || static_cast<std::size_t>(*field.parent) >= nodes.size()) {
    return CredentialError::unlockUnavailable;
  }
  if (!buttons.empty()) {
    const Node& button = nodes[static_cast<std::size_t>(buttons[0])];
    if (button.role != "AXButton" || !button.parent || button.parent != field.parent) {
      return CredentialError::unlockUnavailable;
    }
  }
  return FieldSelection{fields[0], *label};
}

Result<int> MacUnlockProfile::presentationLabel(const Nodes& nodes) {
  auto label = accountLabel(nodes);
  if (!label) return label.error();
  if (!*label) return CredentialError::unlockUnavailable;
  for (const auto& node : nodes) {
    if (node.role == "AXTextField" || node.identifier == "ResetPasswordTitle" ||
        node.identifier == "ResetUsingRecoveryButton") {
      return CredentialError::unlockUnavailable;
    }
  }
  return **label;
}

Result<MacUnlockProfile::Selection> MacUnlockProfile::select(const Nodes& nodes) {
  auto field = selectField(nodes);
  if (!field) return field.error();
  const auto buttons = withIdentifier(nodes, "LUIBUTTON_GO");
  if (buttons.size() != 1) return CredentialError::unlockUnavailable;
  const Node& button = nodes[static_cast<std::size_t>(buttons[0])];
  const Node& fieldNode = nodes[static_cast<std::size_t>(field->field)];
  if (button.role != "AXButton" || !button.enabled || !button.press || button.parent != fieldNode.parent) {
    return CredentialError::unlockUnavailable;
  }
  return Selection{field->field, buttons[0], field->label};
}

Result<std::size_t> MacUnlockProfile::selectWindow(const std::vector<Nodes>& windows) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (auto label = accountLabel(windows[i]); !label) return label.error();
    if (windows[i].size() == 1) continue;
    if (!selectField(windows[i]) && !presentationLabel(windows[i])) return CredentialError::unlockUnavailable;
    candidates.push_back(i);
  }
  if (candidates.size() != 1) return CredentialError::unlockUnavailable;
  return candidates[0];
}

}  // namespace credentials
