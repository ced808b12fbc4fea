#include "ui/draw/fade.h"

#include <algorithm>
#include <utility>

#include "ui/draw/gobject_handles.h"

namespace ui {

void drawChildrenFaded(const RenderNode& node, DrawContext& dc, double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity <= 0) return;
  if (opacity >= 1) {
    drawChildren(node, dc);
    return;
  }
  // One paint of one colour fades by its colour: a layer would only be painted back at that
  // opacity.
  if (node.children.size() == 1) {
    const RenderNode& only = node.children[0];
    if (only.effect.isIdentity() && only.node->drawsInOnePaint(only)) {
      const double was = std::exchange(dc.alpha, dc.alpha * opacity);
      drawNode(only, dc);
      dc.alpha = was;
      return;
    }
  }
  CairoSave save(dc.cr);
  clipTo(dc.cr, inkBounds(node));
  cairo_push_group(dc.cr);
  drawChildren(node, dc);
  cairo_pop_group_to_source(dc.cr);
  cairo_paint_with_alpha(dc.cr, opacity);
}

}  // namespace ui
