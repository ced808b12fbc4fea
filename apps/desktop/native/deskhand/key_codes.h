#pragma once
// The input stream's key table: the W3C KeyboardEvent `code` names a remote viewer can press,
// with their virtual key codes.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace deskhand {

using KeyCodeTable = std::map<std::string, std::uint16_t, std::less<>>;

// The 78 keys a remote viewer can press. Only the left-hand modifiers are present; right-hand
// modifiers, Caps Lock, Fn, the keypad and F13 and above are not.
KeyCodeTable makeKeyCodeTable();

}  // namespace deskhand
