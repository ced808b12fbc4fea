#include "ui/internal/draw/draw_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/clock.h"

#include "ui/internal/draw/drawing_limits.h"
#include "ui/internal/draw/extents.h"
#include "ui/internal/draw/over_only.h"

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

// A layer is drawn with room around what its views promise to cover: a card's layer would be
// over a quarter margin, clear pixels that every paint reads all the same, as the layers of a frame
// outgrow the caches. Cut to the pixels drawn, each paint touches only those. A layer that drew
// nothing keeps one clear pixel.
void trimToDrawn(Offscreen& o) {
  cairo_surface_t* s = o.surface.get();
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  if (!data || o.downscale != 1) return;
  const auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride); };
  const auto clearRow = [&](int y) {
    const std::uint32_t* r = row(y);
    return std::all_of(r, r + w, [](std::uint32_t p) { return p == 0; });
  };
  int y0 = 0, y1 = h;
  while (y0 < y1 && clearRow(y0)) ++y0;
  while (y1 > y0 && clearRow(y1 - 1)) --y1;
  int x0 = w, x1 = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* r = row(y);
    int a = 0;
    while (a < x0 && r[a] == 0) ++a;
    x0 = a;
    int b = w;
    while (b > x1 && r[b - 1] == 0) --b;
    x1 = b;
  }
  if (y0 >= y1) x0 = y0 = 0, x1 = y1 = 1;
  if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return;
  graphics::SurfacePtr cut(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
  unsigned char* to = cairo_image_surface_get_data(cut.get());
  if (!to) return;
  const int toStride = cairo_image_surface_get_stride(cut.get());
  for (int y = y0; y < y1; ++y)
    std::memcpy(to + static_cast<std::ptrdiff_t>(y - y0) * toStride, row(y) + x0,
                static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
  cairo_surface_mark_dirty(cut.get());
  o.surface = std::move(cut);
  o.x += x0;
  o.y += y0;
}

void countPainted(DrawMemory& memory, const Offscreen& o) {
  memory.layerPixelsPainted += static_cast<std::uint64_t>(cairo_image_surface_get_width(o.surface.get())) *
                               static_cast<std::uint64_t>(cairo_image_surface_get_height(o.surface.get()));
}

// Whether `a` and `b` show the same: the same view, placed alike, over the very same children.
bool showsAlike(const RenderNode& a, const RenderNode& b) {
  return a.node == b.node && a.frame == b.frame && a.env == b.env && a.children.sameAs(b.children) &&
         a.anim.opacity == b.anim.opacity && a.anim.scaleX == b.anim.scaleX && a.anim.scaleY == b.anim.scaleY &&
         a.anim.rotation == b.anim.rotation && a.anim.shape == b.anim.shape && a.anim.colors == b.anim.colors &&
         a.anim.values == b.anim.values && a.effect.isIdentity() && b.effect.isIdentity();
}

bool sameAnimated(const AnimatableData& a, const AnimatableData& b) {
  return a.opacity == b.opacity && a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.rotation == b.rotation &&
         a.shape == b.shape && a.colors == b.colors && a.values == b.values;
}

bool sameEffect(const PresentationEffect& a, const PresentationEffect& b) {
  return a.opacity == b.opacity && a.scale == b.scale && a.dx == b.dx && a.dy == b.dy && a.anchor == b.anchor;
}

}  // namespace

bool drawsAlike(const RenderNode& a, Point ca, const RenderNode& b, Point cb) {
  if (a.node != b.node || !sameAnimated(a.anim, b.anim) || !sameEffect(a.effect, b.effect)) return false;
  // Views that move together are each interpolated on their own: their places from a corner that
  // moved with them differ in the last bits of a double, far below what a pixel shows.
  const auto near = [](double u, double v) { return std::abs(u - v) <= 1e-9; };
  if (!near(a.frame.x - ca.x, b.frame.x - cb.x) || !near(a.frame.y - ca.y, b.frame.y - cb.y) ||
      !near(a.frame.width, b.frame.width) || !near(a.frame.height, b.frame.height))
    return false;
  if (a.env != b.env && !(a.env && b.env && *a.env == *b.env)) return false;
  if (a.children.size() != b.children.size()) return false;
  // The very same children from the same corner are alike without a look.
  if (ca == cb && a.children.sameAs(b.children)) return true;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!drawsAlike(a.children[i], ca, b.children[i], cb)) return false;
  }
  return true;
}

bool holdViews(const RenderNode& n, std::vector<std::shared_ptr<const Node>>& out) {
  std::shared_ptr<const Node> held = n.node ? n.node->weak_from_this().lock() : nullptr;
  if (!held) return false;
  out.push_back(std::move(held));
  for (const auto& c : n.children) {
    if (!holdViews(c, out)) return false;
  }
  return true;
}

namespace {

Rect outset(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Where `n` and its subtree draw, each view's frame grown by its own overflow and taken up
// through the views above it. Unlike the extents kept for culling, which grow by the edges'
// slack at every level, this is as large as what is drawn, which a layer's every paint costs.
// False where a view cannot tell.
bool drawnWithin(const RenderNode& n, Rect& out) {
  const std::optional<double> overflow = n.node->drawnOverflow(n);
  if (!overflow || !std::isfinite(*overflow) || !n.effect.isIdentity()) return false;
  Rect r = outset(n.frame, *overflow);
  if (!n.children.empty()) {
    Rect below;
    bool any = false;
    for (const RenderNode& c : n.children) {
      Rect each;
      if (!drawnWithin(c, each)) return false;
      below = any ? unite(below, each) : each;
      any = true;
    }
    if (!n.node->toParent(n, below)) return false;
    // A view that spreads its children's drawing (a shadow, a blur) spreads it by its overflow.
    r = unite(r, outset(below, *overflow));
  }
  out = r;
  return true;
}

// What each role keeps a layer for. A layer costs a surface and a paint of its pixels: below
// the fewest views the subtree draws about as fast as its layer is painted, above the most it
// is seldom alike twice. A curved clip's layer saves its mask, so its one child is worth one.
struct KeepPolicy {
  int fewestViews;
  int mostViews;
  // Kept only once it has moved on the device since it was first seen: at rest it is drawn as
  // it is, as what moves it is what makes a layer pay.
  bool onlyOnceMoved;
  // Its views are held while it is kept, so a subtree placed again (not the very same placed
  // views) is still known alike when its views are placed alike.
  bool followsPlacement;
  // Refused where it draws otherwise than over what is beneath (a blend mode, a canvas).
  bool onlyDrawnOver;
};

KeepPolicy policyOf(KeepRole role) {
  switch (role) {
    case KeepRole::curvedClip: return {1, kMostViewsInALayer, false, false, false};
    case KeepRole::movedContent: return {2, kMostViewsInALayer, true, false, false};
    case KeepRole::scrolledRow: return {3, kManyViews, false, true, true};
    case KeepRole::stillLayer: return {1, kMostViewsInALayer, false, true, false};
    case KeepRole::fadedContent: return {2, kManyViews, false, true, false};
    case KeepRole::clockStep: return {1, 1, false, false, false};
  }
  return {};
}

// Paints `kept`'s layer where its view is drawn now, at `device`: moved by whole device pixels,
// its pixels land on the pixels they were drawn for.
void paintLayer(const KeptLayer& kept, const cairo_matrix_t& device, DrawContext& dc) {
  graphics::CairoSave save(dc.cr);
  cairo_identity_matrix(dc.cr);
  cairo_set_source_surface(dc.cr, kept.layer->surface.get(), kept.layer->x + device.x0 - kept.device.x0,
                           kept.layer->y + device.y0 - kept.device.y0);
  cairo_paint(dc.cr);
  countPainted(*dc.memory, *kept.layer);
}

std::string layerKey(const RenderNode& node, KeepRole role) {
  std::string key(1, static_cast<char>(role));
  key.append(reinterpret_cast<const char*>(&node.id), sizeof node.id);
  return key;
}

}  // namespace

void drawKept(const RenderNode& node, DrawContext& dc, KeepRole role, const Rect* bounds,
              const std::function<void(DrawContext&)>& draw) {
  const KeepPolicy policy = policyOf(role);
  const bool row = role == KeepRole::scrolledRow;
  const auto drawAfresh = [&] {
    if (row && dc.stats) ++dc.stats->rowsDrawnAfresh;
    draw(dc);
  };
  cairo_matrix_t device;
  cairo_get_matrix(dc.cr, &device);
  if (!dc.memory || dc.alpha != 1 || device.xy != 0 || device.yx != 0 || !node.effect.isIdentity() ||
      node.node->drawsFromClock()) {
    draw(dc);
    return;
  }
  const ChildrenExtents* below = node.children.empty() ? nullptr : &extentsOf(node.children, dc.stats);
  const int views = below ? std::min(kManyViews, 1 + below->views) : 1;
  if (views < policy.fewestViews || views > policy.mostViews || (below && below->layerAnimated)) {
    draw(dc);
    return;
  }
  // The view's corner on the device: a layer serves where the view lands on the same place
  // within a pixel, however far it moved.
  Point corner = node.frame.origin();
  cairo_user_to_device(dc.cr, &corner.x, &corner.y);
  const std::string key = layerKey(node, role);
  KeptLayer* kept = dc.memory->layers.find(key);
  const auto alike = [&] {
    if (kept->device.xx != device.xx || kept->device.yy != device.yy) return false;
    Point then = kept->placed.frame.origin();
    cairo_matrix_transform_point(&kept->device, &then.x, &then.y);
    const auto fraction = [](double v) { return v - std::floor(v); };
    if (fraction(then.x) != fraction(corner.x) || fraction(then.y) != fraction(corner.y)) return false;
    if (showsAlike(kept->placed, node)) return true;
    // Placed again, or elsewhere: alike when its views, held since, are placed alike from its
    // corner. The next frame compares with this placement.
    if (kept->views.empty() || !drawsAlike(node, node.frame.origin(), kept->placed, kept->placed.frame.origin()))
      return false;
    kept->placed = node;
    if (kept->layer) {
      kept->layer->x += corner.x - then.x;
      kept->layer->y += corner.y - then.y;
    }
    kept->device = device;
    return true;
  };
  if (!kept || !alike()) {
    KeptLayer seen{node, device, std::nullopt, dc.memory->frame, false, {}};
    // Its views are held while it is kept, so that views made later at their addresses do not
    // pass for them.
    if (policy.followsPlacement && !holdViews(node, seen.views)) seen.views.clear();
    dc.memory->layers.store(key, std::move(seen));
    drawAfresh();
    return;
  }
  if (!kept->layer) {
    const bool moved = kept->device.x0 != device.x0 || kept->device.y0 != device.y0;
    // Alike twice on one frame (drawn on both sides of a curved clip's edge) is not yet alike on
    // two frames running.
    if (kept->refused || kept->firstSeen == dc.memory->frame || (policy.onlyOnceMoved && !moved)) {
      drawAfresh();
      return;
    }
    Rect drawn;
    // Painted over what lies beneath, a layer shows only what draws over it the same way.
    kept->refused = (policy.onlyDrawnOver && !drawsOnlyOver(node)) || !(bounds || drawnWithin(node, drawn));
    if (!kept->refused) {
      // Drawn here and now: later frames move it by how far the drawing moved from here, not
      // from where the view was first seen.
      kept->layer = drawOffscreen(dc, bounds ? *bounds : drawn, kEdgeSlack, draw);
      if (kept->layer) trimToDrawn(*kept->layer);
      if (dc.stats) ++dc.stats->layersMade;
      kept->device = device;
      kept->placed = node;
    }
    if (!kept->layer) {
      kept->refused = true;
      drawAfresh();
      return;
    }
    if (row && dc.stats) ++dc.stats->rowsDrawnAfresh;
    if (!row && dc.stats) ++dc.stats->layersPainted;
  } else if (dc.stats) {
    ++dc.stats->layersPainted;
  }
  paintLayer(*kept, device, dc);
}

void drawClockStep(const RenderNode& node, DrawContext& dc, const Rect& bounds,
                   const std::function<bool(DrawContext&)>& draw) {
  cairo_matrix_t device;
  cairo_get_matrix(dc.cr, &device);
  if (!dc.memory || dc.alpha != 1 || device.xy != 0 || device.yx != 0 || !node.effect.isIdentity()) {
    draw(dc);
    return;
  }
  const platform::MonoTime now = platform::monotonicNow();
  Point corner = node.frame.origin();
  cairo_user_to_device(dc.cr, &corner.x, &corner.y);
  const std::string key = layerKey(node, KeepRole::clockStep);
  KeptLayer* kept = dc.memory->layers.find(key);
  // Where it lands as it landed before: the same view placed alike, at the same scale and the
  // same place within a device pixel.
  Point then;
  const bool samePlace = kept && kept->device.xx == device.xx && kept->device.yy == device.yy &&
                         showsAlike(kept->placed, node) && [&] {
                           then = kept->placed.frame.origin();
                           cairo_matrix_transform_point(&kept->device, &then.x, &then.y);
                           const auto fraction = [](double v) { return v - std::floor(v); };
                           return fraction(then.x) == fraction(corner.x) && fraction(then.y) == fraction(corner.y);
                         }();
  const bool sameStep = samePlace && node.node->drawnAlikeAt(kept->drawnAt, now);
  if (sameStep && kept->layer) {
    kept->layer->x += corner.x - then.x;
    kept->layer->y += corner.y - then.y;
    kept->device = device;
    if (dc.stats) ++dc.stats->layersPainted;
    paintLayer(*kept, device, dc);
    return;
  }
  const bool refused = samePlace && kept->refused;
  if (refused || !(samePlace && (sameStep || kept->keepsSteps))) {
    const bool over = draw(dc);
    dc.memory->layers.store(key, KeptLayer{node, device, std::nullopt, dc.memory->frame, refused || !over, {}, now, false});
    return;
  }
  bool over = true;
  std::optional<Offscreen> layer = drawOffscreen(dc, bounds, kEdgeSlack, [&](DrawContext& at) { over = draw(at); });
  if (!layer || !over) {
    // What blends with what lies beneath is drawn there, now and from now on.
    draw(dc);
    dc.memory->layers.store(key, KeptLayer{node, device, std::nullopt, dc.memory->frame, !over, {}, now, false});
    return;
  }
  trimToDrawn(*layer);
  if (dc.stats) {
    ++dc.stats->layersMade;
    ++dc.stats->layersPainted;
  }
  const KeptLayer& made =
      dc.memory->layers.store(key, KeptLayer{node, device, std::move(layer), dc.memory->frame, false, {}, now, true});
  paintLayer(made, device, dc);
}

std::string layerFingerprint(const RenderNode& node) {
  std::string out;
  fingerprint(node, node.frame.origin(), out);
  return out;
}

}  // namespace ui
