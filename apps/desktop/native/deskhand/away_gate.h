#pragma once
// The away guard's test for somebody at the machine: a key or button pressed, a modifier
// pressed (or released while another stays down), or enough scrolling within one second.
// Moves, drags, releases, Caps Lock and Fn alone are no sign of presence.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/events.h"

namespace deskhand {

struct AwayInputGate {
  // Scrolling of at least this many points within one window counts as presence.
  static constexpr double scrollPoints = 30;
  // A window lasts this long from its first scroll, not from the last one.
  static constexpr double scrollWindowSeconds = 1.0;

  double scrollSum = 0;
  double scrollStart = -std::numeric_limits<double>::infinity();

  // `now` is in seconds of system uptime.
  bool isPresence(platform::events::EventType type, platform::events::EventFlags flags, double scroll, double now);
};

// The reason word a physical event of presence gives for locking.
std::string_view presenceReason(platform::events::EventType type);

}  // namespace deskhand
