#pragma once
// The frame a card's pieces sit in: as wide as offered, content at the leading edge.

#include <optional>

#include "ui/view.h"

namespace notchbar {

inline ui::FlexibleFrame leadingFillingFrame(std::optional<double> minHeight = std::nullopt) {
  ui::FlexibleFrame f;
  f.maxWidth = ui::kInfinity;
  f.minHeight = minHeight;
  f.alignment = ui::Alignment::leading();
  return f;
}

}  // namespace notchbar
