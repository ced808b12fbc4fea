#pragma once
// Fixed outlines of the panel: the prompt mark of the call-to-action pill and the diagonal
// hatching of reserve tubes.

#include "ui/path.h"

namespace statusdock::panel {

// A chevron pointing to the trailing side, with a blunt tip and a notch in its leading side,
// stretched over `r`.
ui::Path brandPromptPath(const ui::Rect& r);

// Lines rising to the right at 45°, 7 points apart, covering `r`: one starts at every
// r.x - height + 7k below r.x + width.
ui::Path hatchPath(const ui::Rect& r);

}  // namespace statusdock::panel
