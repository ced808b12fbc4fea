#include "ui/internal/hit_bounds.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/internal/draw/extents.h"

namespace ui {
namespace {

// Mapping a point into a view (undoEffect, toLocal) and a rectangle out of it (the effect, toParent)
// round apart by far less than this; the bounds only need to hold every point taken, not be tight.
constexpr double kHitSlack = 1;

HitBound anywhere() { return {}; }

// Where the presentation effect of `c` draws what lies in `r`: the inverse of undoEffect.
Rect throughEffect(const RenderNode& c, const Rect& r) {
  const PresentationEffect& e = c.effect;
  const Point a = e.anchor.in(c.frame);
  const double x0 = a.x + (r.minX() - a.x) * e.scale + e.dx, x1 = a.x + (r.maxX() - a.x) * e.scale + e.dx;
  const double y0 = a.y + (r.minY() - a.y) * e.scale + e.dy, y1 = a.y + (r.maxY() - a.y) * e.scale + e.dy;
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

HitBound boundOf(const RenderNode& c) {
  if (!c.hitTestable) return {HitBound::Reach::none, {}};
  const bool effect = !c.effect.isIdentity();
  if (effect && c.effect.scale == 0) return {HitBound::Reach::none, {}};
  Rect r;
  if (const Shape* shape = c.node->hitShape()) {
    // The shape alone decides, whatever lies below.
    r = shape->path(c.frame).bounds();
  } else {
    // What a view shows of itself lies within what it draws; a view that cannot tell how far it
    // draws cannot tell where it is hit either.
    const std::optional<double> overflow = c.node->drawnOverflow(c);
    if (!overflow || !std::isfinite(*overflow)) return anywhere();
    r = grown(c.frame, std::max(0.0, *overflow));
    if (!c.children.empty()) {
      const std::shared_ptr<const ChildrenHitBounds> below = hitBoundsOf(c.children);
      if (below->all.reach == HitBound::Reach::anywhere) return anywhere();
      if (below->all.reach == HitBound::Reach::within) {
        Rect b = below->all.rect;
        if (!c.node->toParent(c, b) || !isFinite(b)) return anywhere();
        r = unite(r, b);
      }
    }
  }
  r = grown(r, kHitSlack);
  if (effect) r = grown(throughEffect(c, r), kHitSlack);
  if (!isFinite(r)) return anywhere();
  return {HitBound::Reach::within, r};
}

}  // namespace

std::shared_ptr<const ChildrenHitBounds> hitBoundsOf(const PlacedChildren& children) {
  if (std::shared_ptr<const ChildrenHitBounds> kept = children.hitBounds()) return kept;
  auto out = std::make_shared<ChildrenHitBounds>();
  out->each.reserve(children.size());
  out->all.reach = HitBound::Reach::none;
  for (const RenderNode& c : children) {
    const HitBound& b = out->each.emplace_back(boundOf(c));
    if (b.reach == HitBound::Reach::none || out->all.reach == HitBound::Reach::anywhere) continue;
    if (b.reach == HitBound::Reach::anywhere) out->all = anywhere();
    else if (out->all.reach == HitBound::Reach::none) out->all = b;
    else out->all.rect = unite(out->all.rect, b.rect);
  }
  children.keepHitBounds(out);
  return out;
}

}  // namespace ui
