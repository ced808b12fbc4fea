#include "ui/draw/shadow_cache.h"

#include <utility>

#include "ui/draw/draw_memory.h"

namespace ui {
namespace {

std::string keyFor(const RenderNode& node, const cairo_matrix_t& device, double sigma) {
  const double exact[] = {device.xx, device.yx, device.xy, device.yy, sigma};
  std::string key(reinterpret_cast<const char*>(&node.id), sizeof node.id);
  key.append(reinterpret_cast<const char*>(exact), sizeof exact);
  return key;
}

bool sameAnimated(const AnimatableData& a, const AnimatableData& b) {
  return a.opacity == b.opacity && a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.rotation == b.rotation &&
         a.shape == b.shape && a.colors == b.colors && a.values == b.values;
}

bool sameEffect(const PresentationEffect& a, const PresentationEffect& b) {
  return a.opacity == b.opacity && a.scale == b.scale && a.dx == b.dx && a.dy == b.dy && a.anchor == b.anchor;
}

// Whether `a`, seen from corner `ca`, draws what `b` draws seen from `cb`: the same views with
// the same frames from their corners, the same animated values and equal environments. Texts
// and the like keep what they worked out while placing, which follows from these.
bool placedAlike(const RenderNode& a, Point ca, const RenderNode& b, Point cb) {
  if (a.node != b.node || !sameAnimated(a.anim, b.anim) || !sameEffect(a.effect, b.effect)) return false;
  if (a.frame.x - ca.x != b.frame.x - cb.x || a.frame.y - ca.y != b.frame.y - cb.y ||
      a.frame.width != b.frame.width || a.frame.height != b.frame.height)
    return false;
  if (a.env != b.env && !(a.env && b.env && *a.env == *b.env)) return false;
  if (a.children.size() != b.children.size()) return false;
  // The very same children from the same corner are alike without a look.
  if (ca == cb && a.children.sameAs(b.children)) return true;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!placedAlike(a.children[i], ca, b.children[i], cb)) return false;
  }
  return true;
}

// Holds every view of the subtree; false when one is not held by a shared pointer.
bool holdViews(const RenderNode& n, std::vector<std::shared_ptr<const Node>>& out) {
  std::shared_ptr<const Node> held = n.node ? n.node->weak_from_this().lock() : nullptr;
  if (!held) return false;
  out.push_back(std::move(held));
  for (const auto& c : n.children) {
    if (!holdViews(c, out)) return false;
  }
  return true;
}

}  // namespace

BlurredLayer* ShadowCache::find(const RenderNode& node, const cairo_matrix_t& device, double sigma) {
  Entry* kept = entries_.find(keyFor(node, device, sigma));
  if (!kept) return nullptr;
  if (!kept->views.empty() && placedAlike(node, node.frame.origin(), kept->placed, kept->placed.frame.origin()))
    return &kept->blurred;
  // Built again, perhaps alike: the full description tells. Views not held were described
  // when stored, while they were still there.
  if (kept->fingerprint.empty()) kept->fingerprint = layerFingerprint(kept->placed);
  ++describedInFull_;
  std::string now = layerFingerprint(node);
  if (now != kept->fingerprint) return nullptr;
  // The same once more: the next frame compares with these views.
  std::vector<std::shared_ptr<const Node>> views;
  if (!holdViews(node, views)) views.clear();
  kept->placed = node;
  kept->views = std::move(views);
  kept->fingerprint = std::move(now);
  return &kept->blurred;
}

BlurredLayer& ShadowCache::store(const RenderNode& node, const cairo_matrix_t& device, double sigma,
                                 BlurredLayer blurred) {
  ++drawnAfresh_;
  Entry entry{node, {}, {}, std::move(blurred)};
  if (!holdViews(node, entry.views)) {
    entry.views.clear();
    entry.fingerprint = layerFingerprint(node);
  }
  return entries_.store(keyFor(node, device, sigma), std::move(entry)).blurred;
}

}  // namespace ui
