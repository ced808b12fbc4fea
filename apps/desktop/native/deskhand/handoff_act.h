#pragma once
// Op "act": one press, text entry or key on one element that an earlier snapshot named, after
// making sure the reference still leads to the same kind of element. Also the keyboard and
// focus primitives that the pointer operation shares.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "platform/events.h"

namespace deskhand::handoff {

// The longest text, in UTF-16 units, that an act or a pointer operation types.
inline constexpr std::size_t kMaxTextUnits = 4096;

Reply act(const HandoffState& state, const Request& request);

// One key press and release with exactly `flags`, from the handoff's own source.
void pressKey(const HandoffState& state, std::uint16_t virtualKey, platform::events::EventFlags flags = 0);
// Types the text one user-perceived character at a time.
void typeText(const HandoffState& state, std::string_view text);
// Types, then gives the application time to catch up: 300 ms plus 10 ms per character, at
// most 1.5 s.
void typeAndSettle(const HandoffState& state, std::string_view text);
bool isFocused(const platform::ax::Element& application, const platform::ax::Element& element);
// Asks for the focus, and clicks the element when asking is not enough.
bool focus(const HandoffState& state, const platform::ax::Element& application, const platform::ax::Element& element);

}  // namespace deskhand::handoff
