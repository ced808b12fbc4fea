#include "apps/desktop/native/agent-island/runtime/pointer_hit.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

namespace {

enum class Edge { left, right };

// y is not looked at: the caller has placed the point in the island's height.
bool isResizeHit(const AgentIslandLayout& layout, const platform::Rect& hit, Edge edge, platform::Point p) {
  double inner = kCompactIslandResizeHitWidth;
  if (layout.expanded) {
    const double band = std::clamp(layout.menuBarZoneHeight, 0.0, hit.height);
    inner = p.y >= hit.maxY() - band ? kExpandedIslandTopResizeInnerHitWidth : kExpandedIslandPanelResizeInnerHitWidth;
  }
  const double outer = kExpandedIslandResizeOuterHitWidth;
  if (edge == Edge::left) return p.x >= hit.minX() - outer && p.x <= hit.minX() + inner;
  return p.x >= hit.maxX() - inner && p.x <= hit.maxX() + outer;
}

}  // namespace

PanelPointerHit hitTestInteraction(const PointerHitInputs& in, platform::Point p) {
  if (!in.shown) return PanelPointerHit::outside;
  const AgentIslandLayout& l = in.layout;
  const platform::Rect& f = in.panelFrame;
  const double islandX = f.midX() - l.width / 2;
  const platform::Rect hit{islandX - l.topExtension, f.maxY() - l.height, l.width + 2 * l.topExtension, l.height};
  const double top = std::max(hit.maxY(), in.screenTop.value_or(hit.maxY())) + kAgentIslandTopDragHitSlop;
  if (p.y < hit.minY() || p.y > top) return PanelPointerHit::outside;

  if (p.y > hit.maxY()) {
    // Above the island, up to the screen's edge: a move may start here, never a resize.
    const double inset = l.expanded ? kExpandedIslandTopResizeInnerHitWidth : kCompactIslandResizeHitWidth;
    return p.x >= hit.minX() + inset && p.x <= hit.maxX() - inset ? PanelPointerHit::menuBar : PanelPointerHit::outside;
  }
  if (l.width > 0) {
    if (isResizeHit(l, hit, Edge::left, p)) return PanelPointerHit::leftEdge;
    if (isResizeHit(l, hit, Edge::right, p)) return PanelPointerHit::rightEdge;
  }
  if (p.x < hit.minX() || p.x > hit.maxX()) return PanelPointerHit::outside;
  if (!l.expanded) return PanelPointerHit::menuBar;
  return hit.maxY() - p.y <= l.menuBarZoneHeight ? PanelPointerHit::menuBar : PanelPointerHit::panel;
}

}  // namespace notchbar
