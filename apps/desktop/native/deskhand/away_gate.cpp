#include "apps/desktop/native/deskhand/away_gate.h"

#include <cmath>

namespace deskhand {

namespace ev = platform::events;

bool AwayInputGate::isPresence(ev::EventType type, ev::EventFlags flags, double scroll, double now) {
  switch (type) {
    case ev::EventType::keyDown:
    case ev::EventType::leftMouseDown:
    case ev::EventType::rightMouseDown:
    case ev::EventType::otherMouseDown:
      return true;
    case ev::EventType::flagsChanged:
      return (flags & (ev::kFlagCommand | ev::kFlagShift | ev::kFlagControl | ev::kFlagAlternate)) != 0;
    case ev::EventType::scrollWheel:
      if (now - scrollStart > scrollWindowSeconds) {
        scrollStart = now;
        scrollSum = 0;
      }
      scrollSum += std::fabs(scroll);
      return scrollSum >= scrollPoints;
    default:
      return false;
  }
}

std::string_view presenceReason(ev::EventType type) {
  switch (type) {
    case ev::EventType::scrollWheel: return "scroll";
    case ev::EventType::flagsChanged: return "modifier";
    case ev::EventType::keyDown: return "key";
    default: return "click";
  }
}

}  // namespace deskhand
