#include "apps/desktop/native/deskhand/handoff_pointer.h"

#include <algorithm>

#include "apps/desktop/native/deskhand/handoff_act.h"
#include "apps/desktop/native/deskhand/handoff_activation.h"
#include "apps/desktop/native/deskhand/handoff_fields.h"
#include "base/text.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/key_codes.h"

namespace deskhand::handoff {

namespace ax = platform::ax;

namespace {

// Time for the window to settle after activation before its position is judged.
constexpr auto kActivationSettle = std::chrono::milliseconds(120);

// The minimum edges belong to the area, the maximum edges do not; an area given with a
// negative width or height covers the same ground as its standardised form.
bool areaContains(const std::vector<double>& area, const std::vector<double>& point) {
  const double minX = std::min(area[0], area[0] + area[2]), maxX = std::max(area[0], area[0] + area[2]);
  const double minY = std::min(area[1], area[1] + area[3]), maxY = std::max(area[1], area[1] + area[3]);
  return point[0] >= minX && point[0] < maxX && point[1] >= minY && point[1] < maxY;
}

Reply tap(const HandoffState& state, std::int32_t pid, const Request& request) {
  const auto point = numbersField(request, "point", 2);
  const auto area = numbersField(request, "area", 4);
  if (!point || !area || !areaContains(*area, *point)) return errorReply("invalid");
  if (!ownsPoint(pid, Point{(*point)[0], (*point)[1]})) return errorReply("covered");
  click(state, Frame{(*point)[0] - 0.5, (*point)[1] - 0.5, 1, 1});
  return Reply{{"ok", true}};
}

Reply type(const HandoffState& state, std::int32_t pid, bool activated, const ax::Element& application,
           const Request& request) {
  const auto value = stringField(request, "value");
  if (!value) return errorReply("invalid");
  const auto units = base::utf16Length(*value);
  if (!units || *units > kMaxTextUnits) return errorReply("invalid");
  const auto focused = asElement(attr(application, "AXFocusedUIElement"));
  if (!focused) return errorReply("focus_failed");
  const bool secure = isSecure(*focused);
  if (!isEditable(*focused)) return errorReply("focus_failed");
  // A field whose kind changed since the host looked is not the field it meant.
  if (secure != boolField(request, "secure").value_or(false)) return errorReply("moved");
  if (!activated || frontPid() != pid) return errorReply("focus_failed");
  typeAndSettle(state, *value);
  if (boolField(request, "submit") == true) pressKey(state, platform::keys::kReturn);
  return Reply{{"ok", true}};
}

}  // namespace

Reply pointer(const HandoffState& state, const Request& request) {
  const auto pid = requestPid(request);
  if (!pid || !platform::runningApplication(*pid)) return errorReply("target_gone");
  ax::Element application = ax::application(*pid);
  prepare(application);
  const auto resolved = resolveWindow(application, request);
  if (!resolved) return errorReply("target_gone");
  // Checked before anything changes: without it the window's place cannot be judged.
  const auto expected = numbersField(request, "windowFrame", 4);
  if (!expected) return errorReply("invalid");

  const bool activated = activate(state, *pid, resolved->window);
  platform::sleepFor(kActivationSettle);
  if (!sameFrame(frameOf(resolved->window), *expected)) return errorReply("moved");

  const std::string kind = stringField(request, "kind").value_or("");
  if (kind == "tap") return tap(state, *pid, request);
  if (kind == "type") return type(state, *pid, activated, application, request);
  return errorReply("invalid");
}

}  // namespace deskhand::handoff
