#pragma once
// Small pieces the panel's pages and rows share.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ui/animation.h"
#include "ui/text_layout.h"

namespace statusdock::panel {

// One line of text, its font scaled down to `minimumScale` of its size before it is cut short,
// with `tracking` points between its letters.
inline ui::TextStyle oneLine(double minimumScale = 1, double tracking = 0) {
  ui::TextStyle s;
  s.lineLimit = 1;
  s.minimumScaleFactor = minimumScale;
  s.tracking = tracking;
  return s;
}

// How a row's hover look comes and goes.
inline const ui::Animation kRowHover = ui::Animation::easeOut(0.15);

// The last `count` items of `list` (all of them when it has fewer).
template <class T>
std::vector<T> lastOf(const std::vector<T>& list, std::size_t count) {
  return std::vector<T>(list.end() - static_cast<std::ptrdiff_t>(std::min(count, list.size())), list.end());
}

}  // namespace statusdock::panel
