#pragma once
// One line of the host's standard input: {"type": "update", ...} with the host's view of the
// two permissions, the drag progress and where the permission's switch lies, or
// {"type": "dismiss"}. Keys of other names are ignored; an optional key that is missing or
// null reads as absent.

#include <optional>
#include <string>
#include <string_view>

#include "base/geometry.h"

namespace consentcoach {

// What the guide shows, in the order the guide moves through it.
enum class Presentation { hidden, drag, switchGuide, complete };

struct PermissionUpdate {
  std::string type;
  std::optional<bool> accessibilityGranted;
  std::optional<bool> screenRecordingGranted;
  std::optional<bool> draggedAccessibility;
  std::optional<bool> draggedScreenRecording;
  std::optional<double> switchTargetX;
  std::optional<double> switchTargetY;
  std::optional<double> switchWindowWidth;
  std::optional<double> switchWindowHeight;

  // None for a line that is not a JSON object, has no string "type", or has a known field of
  // the wrong JSON type.
  static std::optional<PermissionUpdate> fromLine(std::string_view line);

  // The switch position, when both coordinates are present, finite and not negative.
  std::optional<base::Point> switchTarget() const;
  // The window size the host measured in, when both are present, finite and above 0.
  std::optional<base::Size> switchWindowSize() const;
  // The step the host's view puts the guide in.
  Presentation presentation() const;

  bool operator==(const PermissionUpdate&) const = default;
};

}  // namespace consentcoach
