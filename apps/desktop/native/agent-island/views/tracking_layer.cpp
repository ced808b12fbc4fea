#include "apps/desktop/native/agent-island/views/tracking_layer.h"

#include <algorithm>
#include <memory>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {

namespace {

using platform::cursor::StandardCursor;

// The system's frame-resize cursors for either edge; this desktop offers the left-right one.
constexpr StandardCursor kResizeCursor = StandardCursor::resizeLeftRight;

ui::Rect edgeZone(const ui::Rect& island, AgentIslandResizeEdge edge, double y, double height, double inner) {
  const double outer = kExpandedIslandResizeOuterHitWidth;
  const double x = edge == AgentIslandResizeEdge::left ? island.minX() - outer : island.maxX() - inner;
  return ui::Rect{x, y, inner + outer, height};
}

bool inAny(const std::vector<ui::Rect>& rects, ui::Point p) {
  return std::any_of(rects.begin(), rects.end(), [p](const ui::Rect& r) { return r.contains(p); });
}

bool inHotZone(const AgentIslandLayout& layout, double boundsWidth, ui::Point p) {
  return inAny(resizeHitRects(layout, boundsWidth, AgentIslandResizeEdge::left), p) ||
         inAny(resizeHitRects(layout, boundsWidth, AgentIslandResizeEdge::right), p);
}

bool tracks(const TrackingValues& v) { return v.visible && v.layout.width > 0; }

ui::View zone(const ui::Rect& r, StandardCursor cursor) {
  return ui::fill(ui::Shape::rectangle(), ui::Color::clear())
      .frame(r.width, r.height)
      .position(r.midX(), r.midY())
      .cursor(cursor);
}

}  // namespace

ui::Rect trackingIslandRect(const AgentIslandLayout& layout, double boundsWidth) {
  return ui::Rect{(boundsWidth - layout.width) / 2 - layout.topExtension, 0, layout.width + 2 * layout.topExtension,
                  layout.height};
}

std::vector<ui::Rect> resizeHitRects(const AgentIslandLayout& layout, double boundsWidth, AgentIslandResizeEdge edge) {
  const ui::Rect island = trackingIslandRect(layout, boundsWidth);
  if (!layout.expanded) return {edgeZone(island, edge, 0, island.height, kCompactIslandResizeHitWidth)};
  const double top = std::min(std::max(layout.menuBarZoneHeight, 0.0), island.height);
  const double panel = std::max(island.height - top, 0.0);
  std::vector<ui::Rect> rects;
  if (top > 0) rects.push_back(edgeZone(island, edge, 0, top, kExpandedIslandTopResizeInnerHitWidth));
  if (panel > 0) rects.push_back(edgeZone(island, edge, top, panel, kExpandedIslandPanelResizeInnerHitWidth));
  return rects;
}

IslandHover trackingHover(const TrackingValues& values, double boundsWidth, ui::Point p) {
  const AgentIslandLayout& layout = values.layout;
  if (tracks(values) && inHotZone(layout, boundsWidth, p)) return {false, layout.expanded};
  const ui::Rect island = trackingIslandRect(layout, boundsWidth);
  if (p.x >= island.minX() && p.x <= island.maxX() && p.y >= 0 && p.y <= layout.height) {
    if (!layout.expanded) return {true, false};
    return {p.y <= layout.menuBarZoneHeight, p.y > layout.menuBarZoneHeight};
  }
  return {};
}

std::optional<StandardCursor> cursorForDragMode(const std::optional<std::string>& dragMode) {
  if (dragMode == "resize-left" || dragMode == "resize-right") return kResizeCursor;
  return std::nullopt;
}

ui::View trackingLayer(ui::View island, TrackingValues values) {
  return ui::component("TrackingLayer", [island = std::move(island), values = std::move(values)](ui::Component& c) {
    // The last pair reported, and the panel's width as the last layout found it; kept beside
    // the view, and changing them asks for no rebuild.
    auto last = *c.state("lastHover", std::make_shared<IslandHover>());
    auto panelWidth = *c.state("panelWidth", std::make_shared<double>(0));
    // Only the zones are built for the panel's size: the island stays outside the geometry
    // reader, since what a reader builds is built again with all its ancestors, and the island's
    // animations would build the whole panel again at every frame.
    ui::View zones = ui::geometryReader([values, panelWidth](ui::Size size) {
      *panelWidth = size.width;
      std::vector<ui::View> zoneViews;
      if (tracks(values)) {
        const auto dragCursor = values.dragActive ? cursorForDragMode(values.dragMode) : std::nullopt;
        if (values.dragActive) {
          // A drag holds the pointer over the whole panel; a resize shows its cursor everywhere.
          auto whole = ui::fill(ui::Shape::rectangle(), ui::Color::clear());
          zoneViews.push_back(dragCursor ? whole.cursor(*dragCursor) : whole);
        }
        // A move keeps the edges' resize cursors over its whole-panel hold.
        if (!dragCursor) {
          for (auto edge : {AgentIslandResizeEdge::left, AgentIslandResizeEdge::right}) {
            for (const auto& r : resizeHitRects(values.layout, size.width, edge)) zoneViews.push_back(zone(r, kResizeCursor));
          }
        }
      }
      return ui::zStack(std::move(zoneViews), ui::Alignment::topLeading());
    });
    auto report = [values, last](IslandHover pair) {
      if (pair == *last) return;
      *last = pair;
      if (values.onHover) values.onHover(pair);
    };
    return ui::zStack({island, std::move(zones)}, ui::Alignment::topLeading())
        .contentShape(ui::Shape::rectangle())
        .onContinuousHover([values, panelWidth, report, last](std::optional<ui::Point> p) {
          if (p) {
            report(trackingHover(values, *panelWidth, *p));
          } else if (last->menuBar || last->panel) {
            report({});
          }
        });
  });
}

}  // namespace notchbar
