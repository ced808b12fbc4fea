#pragma once
// The input stream confined to one window of one application (`--window <window> <pid>`).

#include <array>
#include <cstdint>
#include <string_view>

namespace deskhand {

// The confined window's number and the process that owns it; never changed once built.
struct HandoffConfine {
  std::uint32_t window = 0;
  std::int32_t pid = 0;
  bool operator==(const HandoffConfine&) const = default;
};

// The keys refused while Command or Control is held: they switch applications, windows,
// spaces or input sources.
inline constexpr std::array<std::string_view, 8> kConfineSystemKeys{
    "Tab", "Space", "Backquote", "Escape", "ArrowLeft", "ArrowRight", "ArrowDown", "ArrowUp"};

}  // namespace deskhand
