#pragma once
// Ops "windows" and "windowid": what the host may choose a target from, read without changing
// anything in another application.

#include "apps/desktop/native/deskhand/handoff_ax.h"

namespace deskhand::handoff {

// The regular applications with a normal window on screen (every regular application when
// "background" is true), each with its accessibility windows in their own order.
Reply windowList(const Request& request);
// The window server's number of the window at an application's accessibility frame.
Reply windowIdFor(const Request& request);

}  // namespace deskhand::handoff
