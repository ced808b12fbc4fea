#pragma once
// This process's own windows as assistive technology reads them: each window whose content
// offers elements is an accessibility window of this application, and its content's published
// elements are the tree below it. Reads take what the content last published; actions are
// handed to the content on the main queue, as the application answers them in its own turn.

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/content_accessibility.h"
#include "platform/screens.h"
#include "platform/sim/system_processes.h"

namespace platform::sim {

// The answerer for this process when the accessibility scenario does not describe it; none for
// any other process. Called under the world lock.
PlayedAccessibility* ownAccessibility(Desktop& desktop, ProcessId pid);

// The elements as the window dump shows them.
base::Json accessibleElementsJson(const app::AccessibleElements& elements);

// The centre of the first element labelled `label` in this process's visible windows, front to
// back, in the global top-left space. Takes the world lock itself.
std::optional<Point> ownElementCentre(const std::string& label);

}  // namespace platform::sim
