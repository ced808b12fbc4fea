#pragma once
// Ordering this application's windows relative to another window, of this application or of
// another one, by the window server's number. Main thread only.

#include <cstdint>

#include "platform/app_window.h"

namespace platform::app {

// Orders `window` in directly above the window numbered `relativeTo`; when no such window is
// on screen, in front of its level as orderFront does.
void orderWindowAbove(Window& window, std::uint32_t relativeTo);

}  // namespace platform::app
