#pragma once
// The input stream's key table: W3C KeyboardEvent `code` names to the Mac's virtual key codes,
// and the modifier keys whose holding sets event flags.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace deskhand {

using KeyCodeTable = std::map<std::string, std::uint16_t, std::less<>>;

// The 78 keys a remote viewer can press. Only the left-hand modifiers are present; right-hand
// modifiers, Caps Lock, the keypad and F13 and above are not.
KeyCodeTable makeKeyCodeTable();

inline constexpr std::uint16_t kKeyCommand = 55;
inline constexpr std::uint16_t kKeyShift = 56;
inline constexpr std::uint16_t kKeyOption = 58;
inline constexpr std::uint16_t kKeyControl = 59;
inline constexpr std::uint16_t kKeyQ = 12;

}  // namespace deskhand
