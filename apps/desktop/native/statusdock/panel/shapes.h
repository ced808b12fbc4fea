#pragma once
// Fixed outlines of the panel: the prompt mark of the call-to-action pill, the diagonal
// hatching of reserve tubes and the two speech bubbles of a companion's icon.

#include "ui/path.h"

namespace statusdock::panel {

// A chevron pointing to the trailing side, with a blunt tip and a notch in its leading side,
// stretched over `r`.
ui::Path brandPromptPath(const ui::Rect& r);

// Lines rising to the right at 45°, 7 points apart, covering `r`: one starts at every
// r.x - height + 7k below r.x + width.
ui::Path hatchPath(const ui::Rect& r);

// Two speech bubbles stretched over `r`: one in front on the leading side with its tail at the
// bottom leading corner, the other behind it, raised to the trailing side, its tail at the
// bottom trailing corner; the front one hides what it covers of the other.
ui::Path twoBubblesPath(const ui::Rect& r);

}  // namespace statusdock::panel
