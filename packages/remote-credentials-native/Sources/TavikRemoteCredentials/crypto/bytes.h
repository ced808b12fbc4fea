#pragma once
// Byte strings of the credential code. Secrets (shared secrets, derived keys, passwords and the
// texts that carry them) live in SecretBytes, which wipes every block of storage it lets go of.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/secret_bytes.h"

namespace credentials {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline Bytes toBytes(std::string_view text) {
  const auto view = asBytes(text);
  return Bytes(view.begin(), view.end());
}
inline std::string_view asText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Secrets live in the project's one wiping type.
using base::equalInConstantTime;
using base::SecretBytes;
using base::wipe;

}  // namespace credentials
