#pragma once
// What assistive technology is offered of a placed tree: its elements in reading order, each a
// role ("image", "staticText", or "element" for a labelled view), a label and a frame. A
// labelled view is one element that stands for everything inside it; a view hidden from
// accessibility offers nothing, nor does anything inside it.

#include "base/json.h"

namespace ui {

// From a render-tree dump (RenderTree::dump): [{"role", "label", "frame"}].
base::Json accessibilityElements(const base::Json& renderDump);

}  // namespace ui
