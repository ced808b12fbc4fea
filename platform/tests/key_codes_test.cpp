// The keyboard's names and codes: the W3C names map to the codes keyboard events carry, both
// ways, the function keys' numbers agree with their names, each modifier key holds its flag,
// and a keyboard event starts with the device flags the hardware gives its key.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/key_codes.h"

namespace {

namespace ev = platform::events;
namespace keys = platform::keys;

TEST(KeyCodes, EveryNamedKeyMapsBothWaysWithOneNameACodeAndOneCodeAName) {
  std::set<keys::KeyCode> codes;
  std::set<std::string_view> names;
  for (const auto& key : keys::namedKeys()) {
    EXPECT_TRUE(codes.insert(key.code).second) << "code named twice: " << key.code;
    EXPECT_TRUE(names.insert(key.name).second) << "name given twice: " << key.name;
    EXPECT_EQ(keys::keyCodeOfName(key.name), key.code) << key.name;
    EXPECT_EQ(keys::nameOfKeyCode(key.code), key.name) << key.code;
  }
}

TEST(KeyCodes, NamesGiveTheCodesKeyboardEventsCarry) {
  struct Case {
    std::string_view name;
    std::optional<keys::KeyCode> code;
  };
  for (const Case& c : {
           // The US layout's rows are not in code order.
           Case{"KeyA", 0}, Case{"KeyB", 11}, Case{"KeyQ", 12}, Case{"Digit6", 22}, Case{"Digit5", 23},
           Case{"Digit0", 29}, Case{"Backquote", 50},
           // Names that follow the key's place, not its label.
           Case{"Enter", 36}, Case{"Backspace", 51}, Case{"Delete", 117}, Case{"Insert", 114},
           Case{"MetaLeft", 55}, Case{"MetaRight", 54}, Case{"AltLeft", 58}, Case{"AltRight", 61},
           Case{"ShiftRight", 60}, Case{"ControlRight", 62}, Case{"CapsLock", 57}, Case{"Fn", 63},
           Case{"F1", 122}, Case{"F13", 105}, Case{"F17", 64}, Case{"F20", 90},
           Case{"ArrowLeft", 123}, Case{"ArrowUp", 126},
           // No such key here: the keypad has no names, and names match exactly.
           Case{"Numpad1", std::nullopt}, Case{"NumpadEnter", std::nullopt}, Case{"F21", std::nullopt},
           Case{"keya", std::nullopt}, Case{"KeyA ", std::nullopt}, Case{"", std::nullopt},
       }) {
    EXPECT_EQ(keys::keyCodeOfName(c.name), c.code) << c.name;
  }
  // Codes no key of the table has: the ISO key, the keypad's Enter, beyond the arrows.
  for (const keys::KeyCode code : {10, 52, 76, 127, 0xFFFF}) EXPECT_EQ(keys::nameOfKeyCode(code), std::nullopt) << code;
}

TEST(KeyCodes, FunctionKeyNumbersAgreeWithTheirNames) {
  for (int n = 1; n <= 20; ++n) {
    const auto code = keys::keyCodeOfName("F" + std::to_string(n));
    ASSERT_TRUE(code) << n;
    EXPECT_EQ(keys::functionKeyNumber(*code), n);
  }
  for (const std::string_view other : {"Escape", "Insert", "Home", "ArrowUp", "KeyF", "Fn"}) {
    EXPECT_EQ(keys::functionKeyNumber(*keys::keyCodeOfName(other)), std::nullopt) << other;
  }
}

TEST(KeyCodes, ModifierKeysOfBothHandsHoldTheirPairsFlag) {
  struct Case {
    std::string_view name;
    std::optional<ev::EventFlags> flag;
  };
  for (const Case& c : {
           Case{"MetaLeft", 0x100000}, Case{"MetaRight", 0x100000}, Case{"ShiftLeft", 0x20000},
           Case{"ShiftRight", 0x20000}, Case{"AltLeft", 0x80000}, Case{"AltRight", 0x80000},
           Case{"ControlLeft", 0x40000}, Case{"ControlRight", 0x40000}, Case{"CapsLock", 0x10000},
           Case{"Fn", 0x800000}, Case{"KeyA", std::nullopt}, Case{"Escape", std::nullopt}, Case{"F1", std::nullopt},
       }) {
    EXPECT_EQ(keys::modifierFlagOfKey(*keys::keyCodeOfName(c.name)), c.flag) << c.name;
  }
}

TEST(KeyCodes, KeyboardEventsStartWithTheDeviceFlagsOfTheirKey) {
  constexpr ev::EventFlags kPlain = ev::kFlagNonCoalesced;
  constexpr ev::EventFlags kFunctionBlock = kPlain | ev::kFlagSecondaryFn;
  constexpr ev::EventFlags kArrow = kFunctionBlock | ev::kFlagNumericPad;
  struct Case {
    std::string_view name;
    ev::EventFlags flags;
  };
  for (const Case& c : {
           Case{"KeyA", kPlain}, Case{"Enter", kPlain}, Case{"Backspace", kPlain}, Case{"Escape", kPlain},
           Case{"MetaLeft", kPlain}, Case{"Fn", kPlain},
           Case{"F1", kFunctionBlock}, Case{"F5", kFunctionBlock}, Case{"F12", kFunctionBlock},
           Case{"F13", kFunctionBlock}, Case{"F16", kFunctionBlock}, Case{"F17", kPlain}, Case{"F20", kPlain},
           Case{"Insert", kFunctionBlock}, Case{"Home", kFunctionBlock}, Case{"PageUp", kFunctionBlock},
           Case{"Delete", kFunctionBlock}, Case{"End", kFunctionBlock}, Case{"PageDown", kFunctionBlock},
           Case{"ArrowLeft", kArrow}, Case{"ArrowRight", kArrow}, Case{"ArrowDown", kArrow}, Case{"ArrowUp", kArrow},
       }) {
    for (const bool down : {true, false}) {
      const auto event = ev::Event::keyboard(nullptr, *keys::keyCodeOfName(c.name), down);
      ASSERT_TRUE(event) << c.name;
      EXPECT_EQ(event->flags(), c.flags) << c.name << (down ? " down" : " up");
    }
  }
}

}  // namespace
