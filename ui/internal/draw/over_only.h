#pragma once
// Whether placed views draw by laying paint over what is beneath (Cairo's OVER) and nothing
// else. Laying paint over is associative: drawn into a transparent layer that is then laid over
// the target, such views make the picture they make drawn onto the target straight, so a layer
// around them that nothing fades changes no pixel. Internal to the kit.

namespace ui {

struct RenderNode;

// Whether the children of `node` and all below them surely draw only over what is beneath. A
// blend mode draws otherwise, and a canvas may (its drawing is the caller's own), so either
// answers no; so does any view below them. The walk stops at the first such view.
bool childrenDrawOnlyOver(const RenderNode& node);
// Whether `node` itself and all below it surely draw only over what is beneath.
bool drawsOnlyOver(const RenderNode& node);

}  // namespace ui
