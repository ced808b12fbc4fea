#pragma once
// The input stream's synthesis: one InputEvent at a time becomes system events posted at the
// HID tap, while the stream keeps track of every key and button it holds so that it can
// release them all. Every function here expects the caller to hold the stream's `lock`.

#include <cstdint>
#include <optional>

#include "apps/desktop/native/deskhand/input_event.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "platform/events.h"

namespace deskhand {

// The pause after every key transition, so that applications see keys one at a time.
inline constexpr platform::Duration kKeyPause = std::chrono::milliseconds(8);
// Presses closer than this, in points, and sooner than kClickInterval count as one sequence.
inline constexpr double kClickDistance = 5.0;
inline constexpr double kClickInterval = 0.5;
inline constexpr std::int64_t kMaxClickCount = 3;
// "text" types at most this many user-perceived characters.
inline constexpr std::size_t kMaxTextCharacters = 4096;

// The modifier flags of the held keys (Command, Shift, Option, Control; never Caps Lock).
platform::events::EventFlags heldModifierFlags(const StreamState& state);

// Sets the flags of a keyboard event: the system's own flags for that key, without any
// modifier, plus the held modifiers.
void configureKeyFlags(const StreamState& state, platform::events::Event& event, std::uint16_t code, bool down);
std::optional<platform::events::Event> makeKeyEvent(const StreamState& state, std::uint16_t code, bool down);

// One key transition: recorded in `keys` first (so a modifier's own down carries its flag),
// posted, then the pause, whether or not an event could be made.
void key(StreamState& state, std::uint16_t code, bool down);
// One button transition at `location`, with click counting on presses.
void mouse(StreamState& state, std::int64_t button, bool down);
// Releases every held button, then every held key, so button releases still carry the held
// modifiers.
void releaseAll(StreamState& state);

// The negated, truncated scroll delta as the wheel takes it, saturated to 32 bits.
std::int32_t wheelDelta(double delta);

// Synthesises one event; a mistyped or unknown event does nothing.
void applyEvent(StreamState& state, const InputEvent& event);
// One event of a line: confinement first when the stream is confined, then applyEvent.
void apply(RunState& run, const InputEvent& event);

}  // namespace deskhand
