#pragma once
// The windows a user could point at, and the window under a point.

#include <cstdint>
#include <set>
#include <vector>

#include "apps/desktop/native/winprobe/context.h"
#include "apps/desktop/native/winprobe/records.h"

namespace winprobe {

// On-screen windows front to back, without desktop elements, the window server's own windows,
// windows that are all but transparent, windows outside the layers from 0 up to the Dock's,
// and windows under kMinSide points wide or high.
std::vector<WindowRecord> onScreenWindows(const ProbeContext& context);

// The topmost window under a top-left-origin point, looking through the excluded windows; 0
// when there is none or only excluded ones.
std::int64_t windowAt(base::Point point, const std::set<std::int64_t>& excluded);

base::Json windowsOperation(const ProbeContext& context, const base::Json& request);
base::Json windowAtOperation(const ProbeContext& context, const base::Json& request);

}  // namespace winprobe
