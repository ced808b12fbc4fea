#include "apps/desktop/native/keywatch/key_names.h"

#include <limits>

#include "platform/key_codes.h"

namespace keywatch {
namespace {

namespace ev = platform::events;
namespace keys = platform::keys;

// The private-use characters that keyboards type for F1 to F24.
constexpr char16_t kFirstFunctionCharacter = 0xF704;
constexpr char16_t kPastFunctionCharacters = 0xF71C;

// The event field is wider than a key code: a value out of range names no key.
std::optional<keys::KeyCode> keyOf(std::int64_t keyCode) {
  if (keyCode < 0 || keyCode > std::numeric_limits<keys::KeyCode>::max()) return std::nullopt;
  return static_cast<keys::KeyCode>(keyCode);
}

// The modifier keys of both hands and Fn are named; Caps Lock is no modifier here.
bool isNamedModifier(keys::KeyCode code) {
  return code != keys::kCapsLock && keys::modifierFlagOfKey(code).has_value();
}

}  // namespace

std::optional<std::string_view> modifierKeyName(std::int64_t keyCode) {
  const auto code = keyOf(keyCode);
  if (!code || !isNamedModifier(*code)) return std::nullopt;
  return keys::nameOfKeyCode(*code);
}

std::optional<ev::EventFlags> modifierGroupFlag(std::string_view name) {
  const auto code = keys::keyCodeOfName(name);
  if (!code || !isNamedModifier(*code)) return std::nullopt;
  return keys::modifierFlagOfKey(*code);
}

std::optional<std::string> functionKeyNameOfCharacters(std::u16string_view characters) {
  // A key reports at most a few units; only a lone function-key character names a key.
  if (characters.size() != 1) return std::nullopt;
  const char16_t unit = characters.front();
  if (unit < kFirstFunctionCharacter || unit >= kPastFunctionCharacters) return std::nullopt;
  return "Function:F" + std::to_string(unit - kFirstFunctionCharacter + 1);
}

std::optional<std::string> functionKeyNameOfCode(std::int64_t keyCode) {
  const auto code = keyOf(keyCode);
  const auto number = code ? keys::functionKeyNumber(*code) : std::nullopt;
  if (!number) return std::nullopt;
  return "Function:F" + std::to_string(*number);
}

std::string keyCodeName(std::int64_t keyCode) { return "KeyCode:" + std::to_string(keyCode); }

}  // namespace keywatch
