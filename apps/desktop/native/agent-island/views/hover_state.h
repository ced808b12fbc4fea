#pragma once
// What the island's hoverable controls keep: whether the pointer is over them, and the
// animation their look follows it with.

#include "ui/animation.h"
#include "ui/component.h"

namespace notchbar {

inline const ui::StateKey<bool> kIsHovered{"isHovered"};
inline const ui::Animation kHoverAnimation = ui::Animation::easeOut(0.12);

}  // namespace notchbar
