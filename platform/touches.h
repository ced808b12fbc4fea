#pragma once
// Touches on a trackpad, as gesture events carry them, and the phases of a trackpad scroll.

#include <cstdint>
#include <string_view>

namespace platform::events {

enum class TouchPhase : std::uint8_t { began, moved, stationary, ended, cancelled };

// One finger on a touch surface. `identity` stays the same while the finger stays down; a
// finger put down again gets a new one.
struct Touch {
  std::uint64_t identity = 0;
  TouchPhase phase = TouchPhase::began;
  // Where the finger is on the surface: 0 to 1 from the left edge and from the bottom edge.
  double normalizedX = 0;
  double normalizedY = 0;
  // The surface's size in points.
  double deviceWidth = 0;
  double deviceHeight = 0;
  // A trackpad (indirect) touch rather than one on a screen.
  bool indirect = true;
  bool operator==(const Touch&) const = default;
};

// The phase of a trackpad scroll and of its momentum; a mouse wheel has none.
enum class ScrollPhase : std::uint8_t { none = 0, began = 1, changed = 2, ended = 4, cancelled = 8, mayBegin = 128 };

std::string_view touchPhaseName(TouchPhase phase);
std::string_view scrollPhaseName(ScrollPhase phase);

}  // namespace platform::events
