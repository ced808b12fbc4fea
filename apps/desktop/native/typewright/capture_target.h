#pragma once
// "capture-target": the front application, the frame of its focused window (written early as
// event lines, when asked for) and the text context of its focused field, trying once more
// with enhanced accessibility when no context is found.

#include <cstdint>
#include <optional>

#include "apps/desktop/native/typewright/result_lines.h"
#include "apps/desktop/native/typewright/termination_cleanup.h"
#include "platform/accessibility.h"
#include "platform/applications.h"

namespace typewright {

Record captureTargetPayload(bool withFocusedFrame, ResultWriter& out, TerminationCleanup& cleanup);

// {"x", "y", "width", "height"} of the process's frontmost window on screen that is not
// transparent and more than a point wide and high; a window of layer 0 before any other.
std::optional<Record> frontWindowFrameFromWindowList(std::int32_t pid);
// The same from the accessibility position and size of the focused window.
std::optional<Record> axFocusedWindowFrame(const platform::RunningApplication& app);

std::optional<platform::ax::Point> axPointAttribute(const platform::ax::Element& element, std::string_view attribute);
std::optional<platform::ax::Size> axSizeAttribute(const platform::ax::Element& element, std::string_view attribute);

}  // namespace typewright
