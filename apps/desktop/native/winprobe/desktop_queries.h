#pragma once
// The simple questions about the desktop ("keys", "screens", "frontmost") and "activate".

#include "apps/desktop/native/winprobe/context.h"

namespace winprobe {

// Each screen's display number and the top inset of its safe area, in the system's order;
// screens without a numeric display number are left out.
base::Json screenInsets();

base::Json keysOperation(const ProbeContext& context, const base::Json& request);
base::Json screensOperation(const ProbeContext& context, const base::Json& request);
base::Json frontmostOperation(const ProbeContext& context, const base::Json& request);
base::Json activateOperation(const ProbeContext& context, const base::Json& request);

}  // namespace winprobe
