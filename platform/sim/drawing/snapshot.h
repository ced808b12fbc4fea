#pragma once
// The control channel's `snapshot`: one window, or an area of the screen with every window on
// it, drawn into a PNG file for a person to look at.

#include "base/json.h"

namespace platform::sim {

// {"cmd":"snapshot","window":n,"path":p} draws one window; with "area" (global display
// coordinates) in place of "window", that part of the screen with every window on it.
// Optional "scale": pixels per point (the main screen's by default). Waits for the main queue.
base::Json snapshot(const base::Json& request);

}  // namespace platform::sim
