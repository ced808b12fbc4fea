#pragma once
// What an event source is on the simulated desktop, shared by the event constructors and the
// events facet.

#include <cstdint>
#include <set>

#include "platform/events.h"

namespace platform::events {

struct EventSource::Shared {
  SourceState state = SourceState::privateState;
  std::int64_t stateId = 0;
  std::set<std::uint16_t> keysDown;  // guarded by the world lock
};

}  // namespace platform::events

namespace platform::sim {

// The facet's answers the constructors need; each takes the world lock.
bool eventCreationRefused();
bool sourceCreationRefused();
std::int64_t nextPrivateStateId();
events::EventLocation pointerLocation();

}  // namespace platform::sim
