#pragma once
// Which zone of a display's island a point of the screens' space (y up) is on, as the island
// is laid out now in its panel: the resize bands along its edges, its menu-bar zone (with the
// band above it up to just past the screen's top edge), the expanded panel below that zone, or
// outside.

#include <optional>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "platform/screens.h"

namespace notchbar {

enum class PanelPointerHit { leftEdge, rightEdge, menuBar, panel, outside };

struct PointerHitInputs {
  bool shown = false;  // the state is visible and the panel is on screen
  AgentIslandLayout layout;
  platform::Rect panelFrame;
  std::optional<double> screenTop;  // the top edge of the island's screen, when it has one
};

PanelPointerHit hitTestInteraction(const PointerHitInputs& in, platform::Point p);

}  // namespace notchbar
