#pragma once
// The keyboard the simulated desktop plays: the US layout, for key events that carry no text
// of their own.

#include <cstdint>
#include <optional>

namespace platform::sim {

// The character a key types, plain or with Shift; none for keys that type no printable
// character (Return, Escape, arrows, function keys).
std::optional<char> characterOfKey(std::uint16_t code, bool shift);

}  // namespace platform::sim
