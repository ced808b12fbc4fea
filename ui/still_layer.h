#pragma once
// A still drawing that costs far more than its pixels (gradients across a whole window) under
// content that moves: the host draws it into a layer of its own once it has shown alike on two
// frames and paints it from there while it stays alike, whatever moves around it. It is drawn
// again only when its views, their frames, their values or their environment (the appearance)
// change, or it lands elsewhere within a device pixel.

#include "ui/view.h"

namespace ui {

View stillLayer(View content);

}  // namespace ui
