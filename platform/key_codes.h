#pragma once
// The keyboard's virtual key codes: the numbers keyboard events carry in their key-code field,
// which name a key's place on the keyboard, not the character it types. Also the names the
// system gives keys (W3C KeyboardEvent `code` values) and the modifier flag each modifier key
// holds down.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/events.h"

namespace platform::keys {

using KeyCode = std::uint16_t;

// Letters, digits and punctuation, by their place on the US layout.
inline constexpr KeyCode kA = 0;
inline constexpr KeyCode kS = 1;
inline constexpr KeyCode kD = 2;
inline constexpr KeyCode kF = 3;
inline constexpr KeyCode kH = 4;
inline constexpr KeyCode kG = 5;
inline constexpr KeyCode kZ = 6;
inline constexpr KeyCode kX = 7;
inline constexpr KeyCode kC = 8;
inline constexpr KeyCode kV = 9;
inline constexpr KeyCode kB = 11;
inline constexpr KeyCode kQ = 12;
inline constexpr KeyCode kW = 13;
inline constexpr KeyCode kE = 14;
inline constexpr KeyCode kR = 15;
inline constexpr KeyCode kY = 16;
inline constexpr KeyCode kT = 17;
inline constexpr KeyCode kDigit1 = 18;
inline constexpr KeyCode kDigit2 = 19;
inline constexpr KeyCode kDigit3 = 20;
inline constexpr KeyCode kDigit4 = 21;
inline constexpr KeyCode kDigit6 = 22;
inline constexpr KeyCode kDigit5 = 23;
inline constexpr KeyCode kEqual = 24;
inline constexpr KeyCode kDigit9 = 25;
inline constexpr KeyCode kDigit7 = 26;
inline constexpr KeyCode kMinus = 27;
inline constexpr KeyCode kDigit8 = 28;
inline constexpr KeyCode kDigit0 = 29;
inline constexpr KeyCode kBracketRight = 30;
inline constexpr KeyCode kO = 31;
inline constexpr KeyCode kU = 32;
inline constexpr KeyCode kBracketLeft = 33;
inline constexpr KeyCode kI = 34;
inline constexpr KeyCode kP = 35;
inline constexpr KeyCode kL = 37;
inline constexpr KeyCode kJ = 38;
inline constexpr KeyCode kQuote = 39;
inline constexpr KeyCode kK = 40;
inline constexpr KeyCode kSemicolon = 41;
inline constexpr KeyCode kBackslash = 42;
inline constexpr KeyCode kComma = 43;
inline constexpr KeyCode kSlash = 44;
inline constexpr KeyCode kN = 45;
inline constexpr KeyCode kM = 46;
inline constexpr KeyCode kPeriod = 47;
inline constexpr KeyCode kBackquote = 50;

// Keys that type no printable character.
inline constexpr KeyCode kReturn = 36;
inline constexpr KeyCode kTab = 48;
inline constexpr KeyCode kSpace = 49;
inline constexpr KeyCode kDelete = 51;  // deletes backwards; the forward delete is kForwardDelete
inline constexpr KeyCode kEscape = 53;
inline constexpr KeyCode kKeypadEnter = 76;

// Modifier keys. The unqualified ones are the left-hand keys.
inline constexpr KeyCode kRightCommand = 54;
inline constexpr KeyCode kCommand = 55;
inline constexpr KeyCode kShift = 56;
inline constexpr KeyCode kCapsLock = 57;
inline constexpr KeyCode kOption = 58;
inline constexpr KeyCode kControl = 59;
inline constexpr KeyCode kRightShift = 60;
inline constexpr KeyCode kRightOption = 61;
inline constexpr KeyCode kRightControl = 62;
inline constexpr KeyCode kFunction = 63;  // Fn

// Function keys: their codes follow no order.
inline constexpr KeyCode kF1 = 122;
inline constexpr KeyCode kF2 = 120;
inline constexpr KeyCode kF3 = 99;
inline constexpr KeyCode kF4 = 118;
inline constexpr KeyCode kF5 = 96;
inline constexpr KeyCode kF6 = 97;
inline constexpr KeyCode kF7 = 98;
inline constexpr KeyCode kF8 = 100;
inline constexpr KeyCode kF9 = 101;
inline constexpr KeyCode kF10 = 109;
inline constexpr KeyCode kF11 = 103;
inline constexpr KeyCode kF12 = 111;
inline constexpr KeyCode kF13 = 105;
inline constexpr KeyCode kF14 = 107;
inline constexpr KeyCode kF15 = 113;
inline constexpr KeyCode kF16 = 106;
inline constexpr KeyCode kF17 = 64;
inline constexpr KeyCode kF18 = 79;
inline constexpr KeyCode kF19 = 80;
inline constexpr KeyCode kF20 = 90;

// The navigation block and the arrows. Help sits where other keyboards have Insert.
inline constexpr KeyCode kHelp = 114;
inline constexpr KeyCode kHome = 115;
inline constexpr KeyCode kPageUp = 116;
inline constexpr KeyCode kForwardDelete = 117;
inline constexpr KeyCode kEnd = 119;
inline constexpr KeyCode kPageDown = 121;
inline constexpr KeyCode kLeftArrow = 123;
inline constexpr KeyCode kRightArrow = 124;
inline constexpr KeyCode kDownArrow = 125;
inline constexpr KeyCode kUpArrow = 126;

// F1 to F20, in that order.
inline constexpr std::array<KeyCode, 20> kFunctionKeys{kF1,  kF2,  kF3,  kF4,  kF5,  kF6,  kF7,
                                                       kF8,  kF9,  kF10, kF11, kF12, kF13, kF14,
                                                       kF15, kF16, kF17, kF18, kF19, kF20};

// n for the key Fn (1 to 20); none for every other key.
constexpr std::optional<int> functionKeyNumber(KeyCode code) {
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i) {
    if (kFunctionKeys[i] == code) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// The modifier a modifier key holds down while pressed: the left and right keys of a pair hold
// the same one. None for keys that are no modifier.
constexpr std::optional<events::EventFlags> modifierFlagOfKey(KeyCode code) {
  switch (code) {
    case kCommand: case kRightCommand: return events::kFlagCommand;
    case kShift: case kRightShift: return events::kFlagShift;
    case kOption: case kRightOption: return events::kFlagAlternate;
    case kControl: case kRightControl: return events::kFlagControl;
    case kCapsLock: return events::kFlagAlphaShift;
    case kFunction: return events::kFlagSecondaryFn;
    default: return std::nullopt;
  }
}

// A key and its W3C KeyboardEvent `code` name. Names follow the key's place, as the codes do:
// Return is "Enter", the backward delete "Backspace", the forward delete "Delete", Help "Insert",
// the left Command key "MetaLeft" and the left Option key "AltLeft".
struct NamedKey {
  KeyCode code;
  std::string_view name;
};

// Every key that has a name: the main block, the modifiers of both hands, Caps Lock, Fn, F1 to
// F20, the navigation block and the arrows; not the keypad. One row a key, by key code.
std::span<const NamedKey> namedKeys();

// The key of a W3C code name (exact, case-sensitive), or none.
std::optional<KeyCode> keyCodeOfName(std::string_view name);
// The W3C code name of a key, or none for a key without one.
std::optional<std::string_view> nameOfKeyCode(KeyCode code);

}  // namespace platform::keys
