#include "apps/desktop/native/consentcoach/permission_update.h"

#include <cmath>

#include "base/json.h"

namespace consentcoach {

std::optional<PermissionUpdate> PermissionUpdate::fromLine(std::string_view line) {
  const auto object = base::parseJsonObject(line);
  if (!object) return std::nullopt;
  base::FieldReader reader(*object);
  PermissionUpdate update;
  update.type = reader.required<std::string>("type");
  update.accessibilityGranted = reader.optional<bool>("accessibilityGranted");
  update.screenRecordingGranted = reader.optional<bool>("screenRecordingGranted");
  update.draggedAccessibility = reader.optional<bool>("draggedAccessibility");
  update.draggedScreenRecording = reader.optional<bool>("draggedScreenRecording");
  update.switchTargetX = reader.optional<double>("switchTargetX");
  update.switchTargetY = reader.optional<double>("switchTargetY");
  update.switchWindowWidth = reader.optional<double>("switchWindowWidth");
  update.switchWindowHeight = reader.optional<double>("switchWindowHeight");
  if (!reader.ok()) return std::nullopt;
  return update;
}

std::optional<base::Point> PermissionUpdate::switchTarget() const {
  if (!switchTargetX || !switchTargetY) return std::nullopt;
  const double x = *switchTargetX;
  const double y = *switchTargetY;
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0) return std::nullopt;
  return base::Point{x, y};
}

std::optional<base::Size> PermissionUpdate::switchWindowSize() const {
  if (!switchWindowWidth || !switchWindowHeight) return std::nullopt;
  const double w = *switchWindowWidth;
  const double h = *switchWindowHeight;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
  return base::Size{w, h};
}

Presentation PermissionUpdate::presentation() const {
  if (accessibilityGranted.value_or(false)) {
    if (screenRecordingGranted.value_or(false)) return Presentation::complete;
    return draggedScreenRecording.value_or(false) ? Presentation::switchGuide : Presentation::drag;
  }
  return draggedAccessibility.value_or(false) ? Presentation::switchGuide : Presentation::drag;
}

}  // namespace consentcoach
