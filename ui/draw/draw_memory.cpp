#include "ui/draw/draw_memory.h"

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

std::string layerFingerprint(const RenderNode& node) {
  std::string out;
  fingerprint(node, node.frame.origin(), out);
  return out;
}

}  // namespace ui
