#include "apps/desktop/native/keywatch/key_names.h"

#include <array>
#include <utility>

namespace keywatch {
namespace {

namespace ev = platform::events;

struct Modifier {
  std::int64_t keyCode;
  std::string_view name;
  ev::EventFlags group;
};

constexpr std::array<Modifier, 9> kModifiers{{
    {55, "MetaLeft", ev::kFlagCommand},
    {54, "MetaRight", ev::kFlagCommand},
    {58, "AltLeft", ev::kFlagAlternate},
    {61, "AltRight", ev::kFlagAlternate},
    {59, "ControlLeft", ev::kFlagControl},
    {62, "ControlRight", ev::kFlagControl},
    {56, "ShiftLeft", ev::kFlagShift},
    {60, "ShiftRight", ev::kFlagShift},
    {63, "Fn", ev::kFlagSecondaryFn},
}};

constexpr std::array<std::pair<std::int64_t, std::string_view>, 20> kFunctionKeys{{
    {122, "Function:F1"},  {120, "Function:F2"},  {99, "Function:F3"},   {118, "Function:F4"},
    {96, "Function:F5"},   {97, "Function:F6"},   {98, "Function:F7"},   {100, "Function:F8"},
    {101, "Function:F9"},  {109, "Function:F10"}, {103, "Function:F11"}, {111, "Function:F12"},
    {105, "Function:F13"}, {107, "Function:F14"}, {113, "Function:F15"}, {106, "Function:F16"},
    {64, "Function:F17"},  {79, "Function:F18"},  {80, "Function:F19"},  {90, "Function:F20"},
}};

// The private-use characters that keyboards type for F1 to F24.
constexpr char16_t kFirstFunctionCharacter = 0xF704;
constexpr char16_t kPastFunctionCharacters = 0xF71C;

}  // namespace

std::optional<std::string_view> modifierKeyName(std::int64_t keyCode) {
  for (const auto& modifier : kModifiers) {
    if (modifier.keyCode == keyCode) return modifier.name;
  }
  return std::nullopt;
}

std::optional<ev::EventFlags> modifierGroupFlag(std::string_view name) {
  for (const auto& modifier : kModifiers) {
    if (modifier.name == name) return modifier.group;
  }
  return std::nullopt;
}

std::optional<std::string> functionKeyNameOfCharacters(std::u16string_view characters) {
  // A key reports at most a few units; only a lone function-key character names a key.
  if (characters.size() != 1) return std::nullopt;
  const char16_t unit = characters.front();
  if (unit < kFirstFunctionCharacter || unit >= kPastFunctionCharacters) return std::nullopt;
  return "Function:F" + std::to_string(unit - kFirstFunctionCharacter + 1);
}

std::optional<std::string_view> functionKeyNameOfCode(std::int64_t keyCode) {
  for (const auto& [code, name] : kFunctionKeys) {
    if (code == keyCode) return name;
  }
  return std::nullopt;
}

std::string keyCodeName(std::int64_t keyCode) { return "KeyCode:" + std::to_string(keyCode); }

}  // namespace keywatch
