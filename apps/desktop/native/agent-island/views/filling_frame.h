#pragma once
// The frame the island's outline and its contents share: all the space offered, the content at
// the top.

#include "ui/view.h"

namespace notchbar {

inline ui::FlexibleFrame fillingFromTop() {
  ui::FlexibleFrame f;
  f.maxWidth = ui::kInfinity;
  f.maxHeight = ui::kInfinity;
  f.alignment = ui::Alignment::top();
  return f;
}

}  // namespace notchbar
