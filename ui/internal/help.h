#pragma once
// Help texts: what View::help gives a view, shown by the window system as a tooltip once the
// pointer rests over the view, and read by assistive technology as the view's help where it
// has no hint of its own (ui/accessibility.h).

#include <optional>

#include "platform/content_help.h"
#include "ui/geometry.h"

namespace ui {

struct RenderNode;

// The help of the innermost view with help under `p` (in the root's space), with that view's
// frame; none where no such view takes the pointer.
std::optional<platform::app::ContentHelp> helpAt(const RenderNode& root, Point p);

}  // namespace ui
