#pragma once
// What the two input gates share: the event types their taps watch, and the test that tells
// the hardware's events from the ones a process posted.

#include <array>

#include "platform/event_taps.h"
#include "platform/events.h"

namespace deskhand {

// Keys, modifier changes, every mouse button's down and up, moves, drags and scrolls.
inline constexpr std::array<platform::events::EventType, 14> kGateEventTypes{
    platform::events::EventType::keyDown,         platform::events::EventType::keyUp,
    platform::events::EventType::flagsChanged,    platform::events::EventType::leftMouseDown,
    platform::events::EventType::leftMouseUp,     platform::events::EventType::rightMouseDown,
    platform::events::EventType::rightMouseUp,    platform::events::EventType::otherMouseDown,
    platform::events::EventType::otherMouseUp,    platform::events::EventType::mouseMoved,
    platform::events::EventType::leftMouseDragged, platform::events::EventType::rightMouseDragged,
    platform::events::EventType::otherMouseDragged, platform::events::EventType::scrollWheel};

platform::events::EventMask gateEventMask();

// Hardware input: no source process (field 41 is 0) and the HID system's state (field 45 is
// 1). Whatever a process posts, the input stream included, carries that process's id.
bool isPhysical(const platform::events::Event& event);

bool isMouseDown(platform::events::EventType type);
bool isMouseUp(platform::events::EventType type);

// The gates' tap: at the session level, ahead of every other tap, on the main run loop.
std::unique_ptr<platform::events::EventTap> createGateTap(platform::events::TapCallbacks callbacks);

}  // namespace deskhand
