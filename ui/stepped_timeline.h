#pragma once
// A timeline whose content the view host builds again as it shows each frame: content made from
// the time since `start`, counted in whole steps of `period`. When a frame falls in a new step,
// the host builds the content for it and lays it out in the frame the view already has, in the
// tree it shows; nothing around it is built or laid out again, and no component body runs. Its
// steps are frames of the host: one frame serves every timeline and animation that moves then,
// and a host showing only such timelines wakes once per step, at the step's start.
//
// The content is made of plain views (no components, state or geometry readers): it is built
// outside the components' pass. The render-tree dump shows it as a "timeline" holding what the
// current step built.

#include <functional>

#include "platform/clock.h"
#include "ui/view.h"

namespace ui {

// `content` is handed the time from `start` to the start of the step shown; a `period` of zero
// or less builds the content once, for no time at all.
View steppedTimeline(platform::MonoTime start, platform::Duration period,
                     std::function<View(platform::Duration elapsed)> content);

}  // namespace ui
