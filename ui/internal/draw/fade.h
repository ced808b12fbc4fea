#pragma once
// Children drawn under an opacity, the one way an opacity modifier and a fading layer show them.
// Internal to the kit.

#include "ui/internal/node.h"

namespace ui {

// Draws `node`'s children as an opacity above them would show them: nothing at 0, as they are at
// 1, else one paint of one colour faded by its colour and anything more through a group.
void drawChildrenFaded(const RenderNode& node, DrawContext& dc, double opacity);

}  // namespace ui
