#pragma once
// Whether a rebuilt tree lays out exactly as the tree a view host placed last time, so that the
// placed tree can be shown again instead of laid out afresh. Internal to the kit.

#include "ui/node.h"

namespace ui {

class TreeResolver;

// Compares `rebuilt` with `laidOut`, the resolved tree `placed` was laid out from, node by node:
// the same kinds with equal values (Node::sameAs) and the same children. What a geometry reader
// builds is built again for the size it was placed at and compared with what it built then;
// it is built ahead of layout through `resolver`, which keeps it for the layout that follows
// when the trees differ. The caller compares the size, the environment and the fonts.
bool laysOutAsBefore(const View& rebuilt, const View& laidOut, const RenderNode& placed, TreeResolver& resolver);

}  // namespace ui
