#include "apps/desktop/native/deskhand/handoff_fields.h"

#include <array>
#include <string_view>

#include "platform/applications.h"

namespace deskhand::handoff {

namespace ax = platform::ax;

namespace {

constexpr float kFieldTimeout = 0.5F;
// The hit element and two ancestors: a point over the inner parts of a password field still
// finds the field, without walking up to anything that merely contains one.
constexpr int kSecureSearchDepth = 3;
constexpr std::array<std::string_view, 4> kEditableRoles = {"AXTextField", "AXTextArea", "AXComboBox",
                                                             "AXSearchField"};

// The application element of a running target, with the short timeout; none when the
// request's "pid" names no running application.
std::optional<ax::Element> targetApplication(const Request& request) {
  const auto pid = requestPid(request);
  if (!pid || !platform::runningApplication(*pid)) return std::nullopt;
  ax::Element application = ax::application(*pid);
  ax::setMessagingTimeout(application, kFieldTimeout);
  return application;
}

}  // namespace

bool isEditable(const ax::Element& element) {
  if (isSecure(element)) return true;
  const std::string role = stringAttr(element, "AXRole").value_or("");
  for (const auto editable : kEditableRoles) {
    if (role == editable) return true;
  }
  return false;
}

Reply secureTarget(const Request& request) {
  const auto application = targetApplication(request);
  if (!application) return errorReply("target_gone");
  std::optional<ax::Element> current;
  if (const auto point = numbersField(request, "point", 2)) {
    // A failed hit test answers for the point; it never falls back to the focused element.
    ax::Element hit;
    if (ax::copyElementAtPosition(*application, static_cast<float>((*point)[0]), static_cast<float>((*point)[1]),
                                  hit) == ax::Error::success) {
      current = hit;
    }
  } else {
    current = asElement(attr(*application, "AXFocusedUIElement"));
  }
  for (int i = 0; i < kSecureSearchDepth && current; ++i) {
    if (isSecure(*current)) return Reply{{"secure", true}};
    current = asElement(attr(*current, "AXParent"));
  }
  return Reply{{"secure", false}};
}

Reply focusedField(const Request& request) {
  const auto application = targetApplication(request);
  if (!application) return errorReply("target_gone");
  const auto focused = asElement(attr(*application, "AXFocusedUIElement"));
  if (!focused) return Reply{{"editable", false}, {"secure", false}};
  return Reply{{"editable", isEditable(*focused)}, {"secure", isSecure(*focused)}};
}

Reply exposePage(const Request& request) {
  const auto application = targetApplication(request);
  if (!application) return errorReply("target_gone");
  const bool on = boolField(request, "on").value_or(false);
  constexpr std::string_view kSwitch = "AXEnhancedUserInterface";
  if (boolAttr(*application, kSwitch).value_or(false) == on) return Reply{{"changed", false}};
  ax::setAttributeValue(*application, kSwitch, ax::Value(on));
  // Only a read-back confirms the write: an application may accept it and stay as it was.
  return Reply{{"changed", boolAttr(*application, kSwitch).value_or(false) == on}};
}

}  // namespace deskhand::handoff
