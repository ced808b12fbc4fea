#pragma once
// How keywatch names keys: the modifier keys by their W3C KeyboardEvent codes, "Fn", the
// function keys as "Function:F<n>", and every other key as "KeyCode:<n>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events.h"

namespace keywatch {

// The name of a modifier key (the eight W3C modifiers and "Fn"), or none for other keys.
std::optional<std::string_view> modifierKeyName(std::int64_t keyCode);

// The event flag of the group the named modifier belongs to (its left and right keys share
// one), or none for a name that is no modifier.
std::optional<platform::events::EventFlags> modifierGroupFlag(std::string_view name);

// "Function:F1".."Function:F24" when the key types exactly one of the function-key characters
// (U+F704 to U+F71B); none otherwise.
std::optional<std::string> functionKeyNameOfCharacters(std::u16string_view characters);

// "Function:F1".."Function:F20" for the function keys' virtual key codes; none for others.
std::optional<std::string> functionKeyNameOfCode(std::int64_t keyCode);

// "KeyCode:" followed by the key code in decimal.
std::string keyCodeName(std::int64_t keyCode);

}  // namespace keywatch
