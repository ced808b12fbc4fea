#pragma once
// Event monitors: a program's view of the input events the application shell dispatches.
//
// A global monitor sees the events that go to other applications, after they have gone there:
// it can watch but not change them, and its handler runs later on the main queue. A local
// monitor sees the events that go to this application (its windows under the pointer; key
// events while it is active or has the key window) before they are dispatched: its handler
// runs synchronously on the main thread and returns the event to dispatch, or none to consume
// it. Local monitors are asked in the order they were added; a consumed event goes no further.
//
// A monitor watches until its handle is destroyed (on the main thread). Creation gives none
// when the system refuses it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event_taps.h"
#include "platform/events.h"
#include "platform/screens.h"

namespace platform::app {

// The event types a monitor sees: one bit per type number, as event taps count them.
using EventTypeMask = events::EventMask;
inline constexpr EventTypeMask kLeftMouseDownMask = events::eventMaskBit(events::EventType::leftMouseDown);
inline constexpr EventTypeMask kLeftMouseUpMask = events::eventMaskBit(events::EventType::leftMouseUp);
inline constexpr EventTypeMask kRightMouseDownMask = events::eventMaskBit(events::EventType::rightMouseDown);
inline constexpr EventTypeMask kRightMouseUpMask = events::eventMaskBit(events::EventType::rightMouseUp);
inline constexpr EventTypeMask kMouseMovedMask = events::eventMaskBit(events::EventType::mouseMoved);
inline constexpr EventTypeMask kLeftMouseDraggedMask = events::eventMaskBit(events::EventType::leftMouseDragged);
inline constexpr EventTypeMask kRightMouseDraggedMask = events::eventMaskBit(events::EventType::rightMouseDragged);
inline constexpr EventTypeMask kKeyDownMask = events::eventMaskBit(events::EventType::keyDown);
inline constexpr EventTypeMask kRotateMask = events::eventMaskBit(events::EventType::rotate);
inline constexpr EventTypeMask kScrollWheelMask = events::eventMaskBit(events::EventType::scrollWheel);
inline constexpr EventTypeMask kGestureMask = events::eventMaskBit(events::EventType::gesture);
inline constexpr EventTypeMask kMagnifyMask = events::eventMaskBit(events::EventType::magnify);

// One input event as the application shell dispatches it.
struct InputEvent {
  events::EventType type = events::EventType::null;
  // The pointer, in the screens' space (origin at the bottom left of the first screen, y up).
  Point locationInScreen{};
  // This application's window the event goes to, and the location in it (origin at the
  // window's bottom left, y up); none for events that go to other applications, and for key
  // events without a key window.
  std::optional<std::uint32_t> windowNumber{};
  Point locationInWindow{};
  // The modifier keys held (events::kModifierFlags bits).
  events::EventFlags modifierFlags = 0;
  // Key events: the virtual key code, the characters typed, and those the key types with no
  // modifier but Shift.
  std::uint16_t keyCode = 0;
  std::string characters{};
  std::string charactersIgnoringModifiers{};
  // Mouse events: the button.
  events::MouseButton button = events::MouseButton::left;
  // Scroll-wheel events: the deltas in points.
  double scrollDeltaX = 0;
  double scrollDeltaY = 0;
  // Trackpad scrolls: the phase of the scroll and of its momentum (none for a mouse wheel).
  events::ScrollPhase phase = events::ScrollPhase::none;
  events::ScrollPhase momentumPhase = events::ScrollPhase::none;
  // Gesture events: the touches on the trackpad.
  std::vector<events::Touch> touches{};
  // When the event happened, on the monotonic platform clock.
  MonoTime timestamp{};
};

class EventMonitor {
 public:
  virtual ~EventMonitor() = default;
};

using GlobalMonitorHandler = std::function<void(const InputEvent& event)>;
using LocalMonitorHandler = std::function<std::optional<InputEvent>(const InputEvent& event)>;

std::unique_ptr<EventMonitor> addGlobalMonitor(EventTypeMask mask, GlobalMonitorHandler handler);
std::unique_ptr<EventMonitor> addLocalMonitor(EventTypeMask mask, LocalMonitorHandler handler);

// Where the pointer is now, in the screens' space.
Point mouseLocation();
// The mouse buttons held down now: bit 0 the left button, bit 1 the right, bit 2 the other.
std::uint32_t pressedMouseButtons();
// The event the application is dispatching now (inside a local monitor or a view's handling);
// none between events.
std::optional<InputEvent> currentEvent();

}  // namespace platform::app
