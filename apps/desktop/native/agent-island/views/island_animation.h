#pragma once
// The island's springs as the view kit runs them.

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "ui/animation.h"

namespace notchbar {

inline ui::Animation islandAnimation(const SpringAnimation& s) {
  return ui::Animation::spring(s.response, s.dampingFraction);
}

}  // namespace notchbar
