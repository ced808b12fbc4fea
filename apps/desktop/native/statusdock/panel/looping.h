#pragma once
// A motion repeated for as long as its view is shown, drawn by a frame timeline of its own:
// the content is built again for each frame's progress, and the motion ends with the view.
// (A repeating state animation would outlive a view removed with the branch around it, and
// keep its program waking after the view is gone.)

#include <functional>
#include <string>

#include "ui/animation.h"
#include "ui/view.h"

namespace statusdock::panel {

// `content` for the progress of `curve` (one that repeats) since the view first appeared.
ui::View looping(std::string kind, ui::Animation curve, std::function<ui::View(double progress)> content);

}  // namespace statusdock::panel
