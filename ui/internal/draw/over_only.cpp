#include "ui/internal/draw/over_only.h"

#include <string_view>

#include "ui/internal/node.h"

namespace ui {

bool drawsOnlyOver(const RenderNode& n) {
  const std::string_view kind = n.node->kind();
  if (kind == "blendMode" || kind == "canvas") return false;
  return childrenDrawOnlyOver(n);
}

bool childrenDrawOnlyOver(const RenderNode& node) {
  for (const RenderNode& c : node.children)
    if (!drawsOnlyOver(c)) return false;
  return true;
}

}  // namespace ui
