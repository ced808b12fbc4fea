#pragma once
// The flexible frame that takes all the space it is offered and places its content in it by
// an alignment: the page, panel and card backgrounds that fill their window.

#include "ui/view.h"

namespace ui {

inline FlexibleFrame fillingFrame(Alignment alignment = Alignment::center()) {
  FlexibleFrame f;
  f.maxWidth = kInfinity;
  f.maxHeight = kInfinity;
  f.alignment = alignment;
  return f;
}

}  // namespace ui
