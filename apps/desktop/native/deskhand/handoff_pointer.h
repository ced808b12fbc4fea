#pragma once
// Op "pointer": a tap at a point, or typing into the focused field, in a window that the host
// located by geometry. The window must still be where the host saw it, and a tap must land on
// the target itself, not on something in front of it.

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/run_state.h"

namespace deskhand::handoff {

Reply pointer(const HandoffState& state, const Request& request);

}  // namespace deskhand::handoff
