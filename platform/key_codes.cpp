#include "platform/key_codes.h"

namespace platform::keys {
namespace {

constexpr NamedKey kNamedKeys[] = {
    {kA, "KeyA"},
    {kS, "KeyS"},
    {kD, "KeyD"},
    {kF, "KeyF"},
    {kH, "KeyH"},
    {kG, "KeyG"},
    {kZ, "KeyZ"},
    {kX, "KeyX"},
    {kC, "KeyC"},
    {kV, "KeyV"},
    {kB, "KeyB"},
    {kQ, "KeyQ"},
    {kW, "KeyW"},
    {kE, "KeyE"},
    {kR, "KeyR"},
    {kY, "KeyY"},
    {kT, "KeyT"},
    {kDigit1, "Digit1"},
    {kDigit2, "Digit2"},
    {kDigit3, "Digit3"},
    {kDigit4, "Digit4"},
    {kDigit6, "Digit6"},
    {kDigit5, "Digit5"},
    {kEqual, "Equal"},
    {kDigit9, "Digit9"},
    {kDigit7, "Digit7"},
    {kMinus, "Minus"},
    {kDigit8, "Digit8"},
    {kDigit0, "Digit0"},
    {kBracketRight, "BracketRight"},
    {kO, "KeyO"},
    {kU, "KeyU"},
    {kBracketLeft, "BracketLeft"},
    {kI, "KeyI"},
    {kP, "KeyP"},
    {kReturn, "Enter"},
    {kL, "KeyL"},
    {kJ, "KeyJ"},
    {kQuote, "Quote"},
    {kK, "KeyK"},
    {kSemicolon, "Semicolon"},
    {kBackslash, "Backslash"},
    {kComma, "Comma"},
    {kSlash, "Slash"},
    {kN, "KeyN"},
    {kM, "KeyM"},
    {kPeriod, "Period"},
    {kTab, "Tab"},
    {kSpace, "Space"},
    {kBackquote, "Backquote"},
    {kDelete, "Backspace"},
    {kEscape, "Escape"},
    {kRightCommand, "MetaRight"},
    {kCommand, "MetaLeft"},
    {kShift, "ShiftLeft"},
    {kCapsLock, "CapsLock"},
    {kOption, "AltLeft"},
    {kControl, "ControlLeft"},
    {kRightShift, "ShiftRight"},
    {kRightOption, "AltRight"},
    {kRightControl, "ControlRight"},
    {kFunction, "Fn"},
    {kF17, "F17"},
    {kF18, "F18"},
    {kF19, "F19"},
    {kF20, "F20"},
    {kF5, "F5"},
    {kF6, "F6"},
    {kF7, "F7"},
    {kF3, "F3"},
    {kF8, "F8"},
    {kF9, "F9"},
    {kF11, "F11"},
    {kF13, "F13"},
    {kF16, "F16"},
    {kF14, "F14"},
    {kF10, "F10"},
    {kF12, "F12"},
    {kF15, "F15"},
    {kHelp, "Insert"},
    {kHome, "Home"},
    {kPageUp, "PageUp"},
    {kForwardDelete, "Delete"},
    {kF4, "F4"},
    {kEnd, "End"},
    {kF2, "F2"},
    {kPageDown, "PageDown"},
    {kF1, "F1"},
    {kLeftArrow, "ArrowLeft"},
    {kRightArrow, "ArrowRight"},
    {kDownArrow, "ArrowDown"},
    {kUpArrow, "ArrowUp"},
};

}  // namespace

std::span<const NamedKey> namedKeys() { return kNamedKeys; }

std::optional<KeyCode> keyCodeOfName(std::string_view name) {
  for (const auto& key : kNamedKeys) {
    if (key.name == name) return key.code;
  }
  return std::nullopt;
}

std::optional<std::string_view> nameOfKeyCode(KeyCode code) {
  for (const auto& key : kNamedKeys) {
    if (key.code == code) return key.name;
  }
  return std::nullopt;
}

}  // namespace platform::keys
