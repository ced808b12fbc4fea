#pragma once
// What winprobe learns once at start, for every operation to read.

#include <cstdint>

#include "base/json.h"
#include "platform/events.h"

namespace winprobe {

struct ProbeContext {
  // Windows on this layer or above (the Dock's and higher) are not the user's to point at.
  std::int64_t maxSnapLayer = 0;
  // Null when the system lacks it; scrolling then refuses.
  platform::events::SetWindowLocationFunction setScrollWindowLocation = nullptr;
};

// One operation: the request's arguments in, the reply's members (all but "id") out.
using Operation = base::Json (*)(const ProbeContext& context, const base::Json& request);

}  // namespace winprobe
