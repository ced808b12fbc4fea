#include "ui/draw/draw_memory.h"

#include <cmath>
#include <string_view>

#include "ui/draw/extents.h"

namespace ui {
namespace {

void fingerprint(const RenderNode& n, Point corner, std::string& out) {
  base::OrderedJson own;
  n.node->describe(n, own);
  const double numbers[] = {n.frame.x - corner.x, n.frame.y - corner.y,       n.frame.width,   n.frame.height, n.anim.opacity,
                            n.anim.scaleX,   n.anim.scaleY,   n.anim.rotation, n.effect.opacity, n.effect.scale,
                            n.effect.dx,     n.effect.dy,     n.effect.anchor.x, n.effect.anchor.y};
  out += n.node->kind();
  out.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  for (double v : n.anim.shape) out.append(reinterpret_cast<const char*>(&v), sizeof v);
  for (const Rgba& c : n.anim.colors) out.append(reinterpret_cast<const char*>(&c), sizeof c);
  out += own.dump();
  out += '(';
  for (const auto& c : n.children) fingerprint(c, corner, out);
  out += ')';
}

}  // namespace

namespace {

// Whether `a` and `b` show the same: the same view, placed alike, over the very same children.
bool showsAlike(const RenderNode& a, const RenderNode& b) {
  return !a.children.empty() && a.node == b.node && a.frame == b.frame && a.env == b.env && a.children.sameAs(b.children) &&
         a.anim.opacity == b.anim.opacity && a.anim.scaleX == b.anim.scaleX && a.anim.scaleY == b.anim.scaleY &&
         a.anim.rotation == b.anim.rotation && a.anim.shape == b.anim.shape && a.anim.colors == b.anim.colors &&
         a.anim.values == b.anim.values && a.effect.isIdentity() && b.effect.isIdentity();
}

// Whether a layer drawn at `then` paints the same pixels at `now` moved by whole device pixels.
bool sameWithinAPixel(const cairo_matrix_t& then, const cairo_matrix_t& now) {
  const auto fraction = [](double v) { return v - std::floor(v); };
  return then.xx == now.xx && then.yy == now.yy && then.xy == 0 && then.yx == 0 && now.xy == 0 && now.yx == 0 &&
         fraction(then.x0) == fraction(now.x0) && fraction(then.y0) == fraction(now.y0);
}

constexpr int kMostViewsInALayer = 32;

// Whether a subtree is small enough to be worth a layer and draws only from where it is placed:
// a layer animation draws from the clock.
bool drawnFromPlacement(const RenderNode& n) {
  if (std::string_view(n.node->kind()) == "layerAnimation") return false;
  if (n.children.empty()) return true;
  const ChildrenExtents& below = extentsOf(n.children);
  return 1 + below.views <= kMostViewsInALayer && !below.layerAnimated;
}

}  // namespace

void drawKeptLayer(const RenderNode& node, DrawContext& dc, const Rect& bounds,
                   const std::function<void(DrawContext&)>& draw) {
  if (!dc.memory || dc.alpha != 1 || !drawnFromPlacement(node)) {
    draw(dc);
    return;
  }
  cairo_matrix_t device;
  cairo_get_matrix(dc.cr, &device);
  const std::string key(reinterpret_cast<const char*>(&node), sizeof(&node));
  KeptLayer* kept = dc.memory->layers.find(key);
  if (kept && showsAlike(kept->placed, node) && sameWithinAPixel(kept->device, device)) {
    if (!kept->layer) {
      // Drawn here and now: later frames move it by how far the drawing moved from here, not
      // from where the view was first seen.
      kept->layer = drawOffscreen(dc, bounds, 1, draw);
      kept->device = device;
    }
    if (kept->layer) {
      // Moved by whole device pixels since: the layer's pixels land on the pixels they were drawn for.
      CairoSave save(dc.cr);
      cairo_identity_matrix(dc.cr);
      cairo_set_source_surface(dc.cr, kept->layer->surface.get(), kept->layer->x + device.x0 - kept->device.x0,
                               kept->layer->y + device.y0 - kept->device.y0);
      cairo_paint(dc.cr);
      return;
    }
  } else {
    dc.memory->layers.store(key, KeptLayer{node, device, std::nullopt});
  }
  draw(dc);
}

void drawMovedChildren(const RenderNode& node, DrawContext& dc) {
  const Point shift = node.node->childrenShift(node);
  CairoSave save(dc.cr);
  cairo_translate(dc.cr, shift.x, shift.y);
  if (!dc.memory || dc.alpha != 1 || node.children.size() != 1) {
    drawChildren(node, dc);
    return;
  }
  const RenderNode& child = node.children.front();
  // A single view draws in one go: a layer would cost as much to paint.
  if (child.children.empty()) {
    drawChildren(node, dc);
    return;
  }
  const PlacedExtent& extent = extentsOf(node.children, dc.stats).each.front();
  if (!extent.drawnKnown || !drawnFromPlacement(child)) {
    drawChildren(node, dc);
    return;
  }
  if (dc.leavesUnseen && !overlaps(extent.drawn, seenThroughClip(dc.cr))) return;
  cairo_matrix_t device;
  cairo_get_matrix(dc.cr, &device);
  // Apart from the layers of curved clips, which may be kept for the same placed view.
  std::string key = "moved:";
  const RenderNode* address = &child;
  key.append(reinterpret_cast<const char*>(&address), sizeof address);
  KeptLayer* kept = dc.memory->layers.find(key);
  const bool moved = kept && (kept->device.x0 != device.x0 || kept->device.y0 != device.y0);
  if (kept && showsAlike(kept->placed, child) && sameWithinAPixel(kept->device, device) && (kept->layer || moved)) {
    if (!kept->layer) {
      kept->layer = drawOffscreen(dc, extent.drawn, 1, [&](DrawContext& at) { drawNode(child, at); });
      kept->device = device;
    }
    if (kept->layer) {
      cairo_identity_matrix(dc.cr);
      cairo_set_source_surface(dc.cr, kept->layer->surface.get(), kept->layer->x + device.x0 - kept->device.x0,
                               kept->layer->y + device.y0 - kept->device.y0);
      cairo_paint(dc.cr);
      return;
    }
  } else if (!kept || !showsAlike(kept->placed, child) || !sameWithinAPixel(kept->device, device)) {
    dc.memory->layers.store(key, KeptLayer{child, device, std::nullopt});
  }
  drawNode(child, dc);
}

std::string layerFingerprint(const RenderNode& node) {
  std::string out;
  fingerprint(node, node.frame.origin(), out);
  return out;
}

}  // namespace ui
