#pragma once
// One round icon button of the expanded island's toolbar: a symbol in a faint disc that both
// brighten while the pointer is over it. The disc is what takes the click.

#include <functional>
#include <string>

#include "ui/view.h"

namespace notchbar {

struct ExpandedIslandToolbarButton {
  std::string systemName;
  std::string help;  // its tooltip, and what assistive technology calls it
  double iconOpacity = 0.6;
  std::function<void()> action;

  static constexpr double size = 23;
};

// The symbol's opacity: `iconOpacity`, brightened by 0.18 while hovered but never past 0.82.
double toolbarIconOpacity(double iconOpacity, bool hovered);

ui::View expandedIslandToolbarButton(const ExpandedIslandToolbarButton& button);

}  // namespace notchbar
