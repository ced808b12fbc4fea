#pragma once
// Bringing another application and one of its windows to the front before input is sent to
// it, and the click primitives the operations share. Every wait is a fixed pause or poll on the
// platform clock; whether activation worked is judged only by watching the front application.

#include <cstdint>
#include <optional>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "platform/clock.h"

namespace deskhand::handoff {

// The process of the system-wide focused application, tried three times 20 ms apart.
std::optional<std::int32_t> frontPid();
// Polls every 40 ms until `pid` is in front or `limit` has passed.
bool waitFront(std::int32_t pid, platform::Duration limit);
// Un-minimises the window and gives it time to come back; a window that is not minimised is
// left alone without a pause.
void restore(const platform::ax::Element& window);
// True when the process was in front already or came within the waits, trying a click on the
// window's title bar as the last resort.
bool activate(const HandoffState& state, std::int32_t pid, const platform::ax::Element& window);
// One left click at the centre of the frame; nothing for a frame that is not four numbers
// with a positive width and height.
void click(const HandoffState& state, const Frame& frame);
// The click, only when `pid` owns the centre of a frame that can be clicked. False when
// nothing was posted, so that callers never take an unclicked frame as clicked.
bool clickOwned(const HandoffState& state, std::int32_t pid, const Frame& frame);
// The number of the frontmost on-screen normal window of `pid` at that frame.
std::optional<std::uint32_t> windowID(std::int32_t pid, const Frame& frame);

// Op "raise".
Reply raise(const HandoffState& state, const Request& request);

}  // namespace deskhand::handoff
