#pragma once
// The privacy gate's decision on one event: while nobody touches the machine everything
// passes; the local person's first key, click, modifier change or scroll is swallowed and
// announced once, and local input stays swallowed until the host hands the machine to the
// local person ("confirm", after which the remote viewer's input is swallowed instead) or
// back to the viewer ("resume").

#include <cstdint>
#include <optional>
#include <set>

#include "platform/events.h"

namespace deskhand {

// Keys are known by their key code, buttons by this plus their number, so the two never meet.
inline constexpr std::int64_t kButtonPressBase = 100000;

// What the gate needs to know of one event.
struct GateInput {
  bool physical = false;
  std::optional<std::int64_t> press;  // the key or button a down or up belongs to
  bool down = false;                  // a key down or a mouse down
  bool trigger = false;               // a key down, a mouse down or a modifier change
  bool scroll = false;
  bool operator==(const GateInput&) const = default;
};
GateInput gateInput(const platform::events::Event& event);

struct PrivacyInputGate {
  enum class Phase : std::int64_t {
    idle = 0,       // input passes until local input arrives
    held = 1,       // local input arrived and is held back until the host decides
    confirmed = 2,  // the local person has the machine; the viewer's input is swallowed
  };
  struct Decision {
    bool swallow = false;
    bool announce = false;
    bool operator==(const Decision&) const = default;
  };

  Phase phase = Phase::idle;
  // Keys and buttons whose press was swallowed: their repeats and release are swallowed too,
  // whatever the phase has become meanwhile, so no application sees half a keystroke.
  std::set<std::int64_t> swallowed;

  Decision consume(const GateInput& input);
};

}  // namespace deskhand
