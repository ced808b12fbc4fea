#include "ui/internal/draw/fade.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "graphics/gobject_handles.h"
#include "ui/internal/draw/draw_memory.h"

namespace ui {
namespace {

// Views that draw nothing of their own and their children where they are placed: an opacity
// above them reaches their children as it is.
bool drawsOnlyItsChildren(const RenderNode& n) {
  static constexpr std::array<std::string_view, 17> kKinds = {
      "frame",      "padding",        "zStack",        "hStack",       "vStack",   "fixedSize",
      "idealSize",  "layoutPriority", "alignmentGuide", "background",  "overlay",  "environment",
      "accessibility", "accessibilityHidden", "id",    "contentShape", "allowsHitTesting"};
  const std::string_view kind = n.node->kind();
  return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

bool drawsNothing(const RenderNode& n) {
  const std::string_view kind = n.node->kind();
  return n.children.empty() && (kind == "empty" || kind == "spacer");
}

// Views looked at to tell whether a subtree paints once; a larger one is faded through a layer.
constexpr int kMostViewsLookedAt = 16;

// Counts the views below `node` that paint. False once a second one paints, or once one paints
// other than in one paint of one colour or sits below a view that draws more than its children.
bool countPainters(const RenderNode& node, int& painters, int& looked) {
  for (const RenderNode& child : node.children) {
    if (++looked > kMostViewsLookedAt || !child.effect.isIdentity()) return false;
    if (drawsNothing(child)) continue;
    if (child.children.empty() && child.node->drawsInOnePaint(child)) {
      if (++painters > 1) return false;
      continue;
    }
    if (!drawsOnlyItsChildren(child) || !countPainters(child, painters, looked)) return false;
  }
  return true;
}

// Whether `node`'s children come down to at most one paint of one colour, however deeply it is
// wrapped (a tile's fill in a frame beside an empty logo): the fade then goes into that paint.
bool paintsAtMostOnce(const RenderNode& node) {
  int painters = 0, looked = 0;
  return countPainters(node, painters, looked);
}

}  // namespace

void drawChildrenFaded(const RenderNode& node, DrawContext& dc, double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity <= 0) return;
  if (opacity >= 1) {
    drawChildren(node, dc);
    return;
  }
  // One paint of one colour fades by its colour: a layer would only be painted back at that
  // opacity.
  if (paintsAtMostOnce(node)) {
    const double was = std::exchange(dc.alpha, dc.alpha * opacity);
    drawChildren(node, dc);
    dc.alpha = was;
    return;
  }
  graphics::CairoSave save(dc.cr);
  clipTo(dc.cr, inkBounds(node));
  cairo_push_group(dc.cr);
  // What fades is mostly the same from one frame to the next, only its opacity changes: one
  // child is drawn into the group from its layer. Above a scroll view's rows, each row is kept.
  if (node.children.size() == 1 && dc.keepsRowsUpTo == 0) {
    const RenderNode& only = node.children[0];
    drawKept(only, dc, KeepRole::fadedContent, nullptr, [&](DrawContext& at) { drawNode(only, at); });
  } else {
    drawChildren(node, dc);
  }
  cairo_pop_group_to_source(dc.cr);
  cairo_paint_with_alpha(dc.cr, opacity);
}

}  // namespace ui
