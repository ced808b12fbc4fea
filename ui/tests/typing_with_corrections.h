#pragma once
// Types a secret key by key with the corrections people make, so that a test sees every kind of
// edit a field makes of it: all but the last five characters, a slip of two keys taken back, the
// last three, then the two forgotten before them put in with the caret moved back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/tests/process_memory.h"
#include "platform/key_codes.h"

namespace ui::testing {

// `key(code, characters)` delivers one key press. The text is at least five characters long.
template <class Key>
void typeWithCorrections(const base::test_memory::MaskedBytes& typed, Key&& key) {
  const std::size_t length = typed.size();
  const auto typeAt = [&](std::size_t i) { key(std::uint16_t{0}, std::string(1, static_cast<char>(typed.at(i)))); };
  for (std::size_t i = 0; i + 5 < length; ++i) typeAt(i);
  key(std::uint16_t{0}, "x");
  key(std::uint16_t{0}, "y");
  key(platform::keys::kDelete, "");
  key(platform::keys::kDelete, "");
  for (std::size_t i = length - 3; i < length; ++i) typeAt(i);
  for (int i = 0; i < 3; ++i) key(platform::keys::kLeftArrow, "");
  typeAt(length - 5);
  typeAt(length - 4);
}

}  // namespace ui::testing
