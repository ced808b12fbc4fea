#pragma once
// What the screen shows at one moment, as the compositor draws it: read from the world under its
// lock and copied out, so that drawing needs no lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/cursor_facet.h"
#include "platform/sim/tooltip_facet.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {

struct Scene {
  std::vector<SimWindow> windows;  // front to back
  std::optional<Point> pointer;    // global display coordinates; none: not drawn
  std::shared_ptr<const cursor::Cursor::Object> cursor;
  std::optional<ShownTooltip> tooltip;  // above every window, under the pointer
  bool dark = false;  // the system's appearance, for the windows the desktop draws in it
  // Other processes' windows drawn plain, without asking their owners for their pixels: for
  // what a window's backdrop shows behind it, drawn on the main queue, where asking another
  // process that may be asking this one would make both wait.
  bool peersPlain = false;
  // Equal for two scenes that draw alike.
  std::string signature() const;
};

// Takes the world lock. The pointer is part of the scene only when `withPointer`, and only
// while the cursor is visible.
Scene readScene(bool withPointer);

}  // namespace platform::sim
