#pragma once
// A press or drag on the island as it started: what it does, where the pointer went down, and
// the island's carrier rectangle, layout and content width then.

#include <optional>
#include <string_view>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "platform/screens.h"

namespace notchbar {

enum class PanelDragMode { move, resizeLeft, resizeRight };

// "move", "resize-left", "resize-right": the texts the host and the views see.
std::string_view dragModeText(PanelDragMode mode);

struct PanelDragInteraction {
  PanelDragMode mode = PanelDragMode::move;
  double startMouseX = 0;
  double startMouseY = 0;
  platform::Rect startFrame;  // the carrier rectangle, screens' space
  AgentIslandLayout startLayout;
  double startContentWidth = 0;
};

}  // namespace notchbar
