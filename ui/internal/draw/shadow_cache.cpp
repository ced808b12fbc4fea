#include "ui/internal/draw/shadow_cache.h"

#include <utility>

#include "ui/internal/draw/draw_memory.h"

namespace ui {
namespace {

std::string keyFor(const RenderNode& node, const cairo_matrix_t& device, double sigma) {
  const double exact[] = {device.xx, device.yx, device.xy, device.yy, sigma};
  std::string key(reinterpret_cast<const char*>(&node.id), sizeof node.id);
  key.append(reinterpret_cast<const char*>(exact), sizeof exact);
  return key;
}

}  // namespace

BlurredLayer* ShadowCache::find(const RenderNode& node, const cairo_matrix_t& device, double sigma) {
  Entry* kept = entries_.find(keyFor(node, device, sigma));
  if (!kept) return nullptr;
  if (!kept->views.empty() && drawsAlike(node, node.frame.origin(), kept->placed, kept->placed.frame.origin()))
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
