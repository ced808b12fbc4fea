#include "apps/desktop/native/deskhand/key_codes.h"

#include <algorithm>
#include <array>

#include "platform/key_codes.h"

namespace deskhand {

KeyCodeTable makeKeyCodeTable() {
  namespace keys = platform::keys;
  constexpr std::array kLeftOut{keys::kRightCommand, keys::kRightShift, keys::kRightOption,
                                keys::kRightControl, keys::kCapsLock,   keys::kFunction};
  constexpr int kLastFunctionKey = 12;
  KeyCodeTable table;
  for (const auto& key : keys::namedKeys()) {
    const auto function = keys::functionKeyNumber(key.code);
    if (std::ranges::find(kLeftOut, key.code) != kLeftOut.end()) continue;
    if (function && *function > kLastFunctionKey) continue;
    table.emplace(key.name, key.code);
  }
  return table;
}

}  // namespace deskhand
