#include "apps/desktop/native/deskhand/gate_events.h"

namespace deskhand {

namespace ev = platform::events;

ev::EventMask gateEventMask() {
  ev::EventMask mask = 0;
  for (const auto type : kGateEventTypes) mask |= ev::eventMaskBit(type);
  return mask;
}

bool isPhysical(const ev::Event& event) {
  return event.integerField(ev::EventField::eventSourceUnixProcessId) == 0 &&
         event.integerField(ev::EventField::eventSourceStateId) == 1;
}

bool isMouseDown(ev::EventType type) {
  return type == ev::EventType::leftMouseDown || type == ev::EventType::rightMouseDown ||
         type == ev::EventType::otherMouseDown;
}

bool isMouseUp(ev::EventType type) {
  return type == ev::EventType::leftMouseUp || type == ev::EventType::rightMouseUp ||
         type == ev::EventType::otherMouseUp;
}

std::unique_ptr<ev::EventTap> createGateTap(ev::TapCallbacks callbacks) {
  auto tap = ev::EventTap::create(ev::TapLocation::session, ev::TapPlacement::headInsert, ev::TapOptions::defaultTap,
                                  gateEventMask(), platform::mainQueue(), std::move(callbacks));
  if (tap) tap->enable(true);
  return tap;
}

}  // namespace deskhand
