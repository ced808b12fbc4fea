#pragma once
// Hit paths compared step by step: a pruned walk must reach the very views a whole walk reaches,
// with the point mapped alike into each.

#include <cstddef>
#include <vector>

#include "ui/internal/node.h"

namespace ui {

inline bool samePath(const std::vector<HitStep>& a, const std::vector<HitStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].node != b[i].node || a[i].point.x != b[i].point.x || a[i].point.y != b[i].point.y) return false;
  return true;
}

}  // namespace ui
