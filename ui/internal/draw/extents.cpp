#include "ui/internal/draw/extents.h"

#include <cmath>
#include <algorithm>
#include <memory>

#include "ui/internal/node.h"
#include "ui/render.h"

namespace ui {
namespace {

// Where a transition's move and scale take `r`; false for a scale to nothing.
bool throughEffect(const RenderNode& n, Rect& r) {
  const PresentationEffect& e = n.effect;
  if (e.scale == 0) return false;
  const Point a = e.anchor.in(n.frame);
  const double x0 = a.x + (r.minX() - a.x) * e.scale + e.dx, x1 = a.x + (r.maxX() - a.x) * e.scale + e.dx;
  const double y0 = a.y + (r.minY() - a.y) * e.scale + e.dy, y1 = a.y + (r.maxY() - a.y) * e.scale + e.dy;
  r = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
  return isFinite(r);
}

PlacedExtent extentOf(const RenderNode& c, DrawStats* stats) {
  if (stats) ++stats->extentsWorkedOut;
  const ChildrenExtents* inner = c.children.empty() ? nullptr : &extentsOf(c.children, stats);
  PlacedExtent out;
  out.ink = inkBounds(c, inner);
  out.layerAnimated = c.node->drawsFromClock();
  if (inner) {
    out.views = std::min(kManyViews, 1 + inner->views);
    out.layerAnimated = out.layerAnimated || inner->layerAnimated;
  }
  const std::optional<double> overflow = c.node->drawnOverflow(c);
  if (!overflow || !std::isfinite(*overflow)) {
    out.drawnKnown = false;
    return out;
  }
  const double reach = *overflow + kEdgeSlack;
  Rect drawn = grown(c.frame, reach);
  if (inner) {
    Rect below = inner->drawn;
    if (!inner->drawnKnown || !c.node->toParent(c, below) || !isFinite(below)) {
      out.drawnKnown = false;
      return out;
    }
    // A child's drawing spread by this view (a shadow, a blur) reaches as much further.
    drawn = unite(drawn, grown(below, reach));
  }
  if (!c.effect.isIdentity() && !throughEffect(c, drawn)) {
    out.drawnKnown = false;
    return out;
  }
  out.drawn = drawn;
  return out;
}

}  // namespace

Rect unite(const Rect& a, const Rect& b) {
  const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  const double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

const ChildrenExtents& extentsOf(const PlacedChildren& children, DrawStats* stats) {
  if (const ChildrenExtents* known = children.extents()) return *known;
  if (children.empty()) {
    static const ChildrenExtents none;
    return none;
  }
  auto out = std::make_shared<ChildrenExtents>();
  out->each.reserve(children.size());
  for (const RenderNode& c : children) {
    // A child shared with a list worked out before answers as it did there.
    const PlacedExtent* kept = c.extent.get();
    const PlacedExtent& e = out->each.emplace_back(kept ? *kept : extentOf(c, stats));
    if (!kept) c.extent.keep(e);
    out->views = std::min(kManyViews, out->views + e.views);
    out->layerAnimated = out->layerAnimated || e.layerAnimated;
    if (!e.drawnKnown) out->drawnKnown = false;
    else out->drawn = out->each.size() == 1 ? e.drawn : unite(out->drawn, e.drawn);
  }
  const ChildrenExtents& kept = *out;
  children.keepExtents(std::move(out));
  return kept;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

Rect seenThroughClip(cairo_t* cr) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace ui
