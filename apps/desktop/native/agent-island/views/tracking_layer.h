#pragma once
// The pointer tracking laid over the island, the part that declarative content alone does not
// give: thin resize hot zones along the island's left and right edges that take the pointer
// (so a press there never reaches the content) and show the resize cursor, and the report of
// which zone of the island the pointer is over. Everywhere else the pointer reaches the island.
// Coordinates are the panel content's: from its top left, y down.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "platform/cursor.h"
#include "ui/geometry.h"
#include "ui/view.h"

namespace notchbar {

enum class AgentIslandResizeEdge { left, right };

// Over the menu-bar zone, over the expanded panel below it.
struct IslandHover {
  bool menuBar = false;
  bool panel = false;
  bool operator==(const IslandHover&) const = default;
};

struct TrackingValues {
  AgentIslandLayout layout;
  bool visible = true;
  bool dragActive = false;
  std::optional<std::string> dragMode;  // "move", "resize-left", "resize-right"
  std::function<void(IslandHover)> onHover;
};

// The island with its outline's flare, centred in a panel `boundsWidth` wide.
ui::Rect trackingIslandRect(const AgentIslandLayout& layout, double boundsWidth);
// The resize hot zones of one edge: reaching 18 points in and 8 out of a compact island; an
// expanded one has a zone over its menu-bar band (16 in) and one over the panel below (12 in).
std::vector<ui::Rect> resizeHitRects(const AgentIslandLayout& layout, double boundsWidth, AgentIslandResizeEdge edge);
// The hover pair the pointer at `p` makes.
IslandHover trackingHover(const TrackingValues& values, double boundsWidth, ui::Point p);
// The cursor a running drag shows over the whole panel; none for a move.
std::optional<platform::cursor::StandardCursor> cursorForDragMode(const std::optional<std::string>& dragMode);

// `island` with the tracking over it, filling the space offered. Each change of the hover pair
// is reported once; leaving after a report reports (false, false).
ui::View trackingLayer(ui::View island, TrackingValues values);

}  // namespace notchbar
