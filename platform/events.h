#pragma once
// Synthesised input events: event sources with their own key state, keyboard, mouse and
// scroll-wheel events with integer fields and modifier flags, and posting them into the
// system's event stream at the HID tap (as if they came from the hardware) or to one process.
//
// Locations are global display coordinates in points: origin at the top-left corner of the
// main display, y growing downwards.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/touches.h"

namespace platform::events {

// Event types, numbered as the window server numbers them.
enum class EventType : std::int32_t {
  null = 0,
  leftMouseDown = 1,
  leftMouseUp = 2,
  rightMouseDown = 3,
  rightMouseUp = 4,
  mouseMoved = 5,
  leftMouseDragged = 6,
  rightMouseDragged = 7,
  keyDown = 10,
  keyUp = 11,
  flagsChanged = 12,
  rotate = 18,  // a trackpad rotation gesture
  scrollWheel = 22,
  otherMouseDown = 25,
  otherMouseUp = 26,
  otherMouseDragged = 27,
  gesture = 29,  // a change of the touches on a trackpad
  magnify = 30,  // a trackpad pinch
};
std::string_view eventTypeName(EventType type);

// A trackpad gesture (a pinch, a rotation, a swipe): it happens where the pointer is and carries
// the touches that make it.
inline constexpr bool isTrackpadGesture(EventType type) {
  return type == EventType::gesture || type == EventType::magnify || type == EventType::rotate;
}

enum class MouseButton : std::int32_t { left = 0, right = 1, center = 2 };

enum class ScrollUnit : std::int32_t { pixel = 0, line = 1 };

// Modifier and device flags of an event.
using EventFlags = std::uint64_t;
inline constexpr EventFlags kFlagAlphaShift = 0x10000;  // Caps Lock
inline constexpr EventFlags kFlagShift = 0x20000;
inline constexpr EventFlags kFlagControl = 0x40000;
inline constexpr EventFlags kFlagAlternate = 0x80000;  // Option
inline constexpr EventFlags kFlagCommand = 0x100000;
inline constexpr EventFlags kFlagNumericPad = 0x200000;
inline constexpr EventFlags kFlagSecondaryFn = 0x800000;
inline constexpr EventFlags kFlagNonCoalesced = 0x100;
inline constexpr EventFlags kModifierFlags =
    kFlagAlphaShift | kFlagShift | kFlagControl | kFlagAlternate | kFlagCommand;

// Integer fields of an event, by the window server's field numbers.
enum class EventField : std::int32_t {
  mouseEventNumber = 0,
  mouseEventClickState = 1,
  mouseEventButtonNumber = 3,
  keyboardEventAutorepeat = 8,
  keyboardEventKeycode = 9,
  scrollWheelEventDeltaAxis1 = 11,  // lines, vertical
  scrollWheelEventDeltaAxis2 = 12,  // lines, horizontal
  scrollWheelEventDeltaAxis3 = 13,
  scrollWheelEventIsContinuous = 88,
  scrollWheelEventPointDeltaAxis1 = 96,  // pixels, vertical
  scrollWheelEventPointDeltaAxis2 = 97,  // pixels, horizontal
  scrollWheelEventPointDeltaAxis3 = 98,
  scrollWheelEventScrollPhase = 99,     // a ScrollPhase of a trackpad scroll, 0 for a wheel
  scrollWheelEventMomentumPhase = 123,  // a ScrollPhase of the momentum after the fingers left
  eventTargetUnixProcessId = 40,
  eventSourceUnixProcessId = 41,  // 0 for events from the hardware
  eventSourceUserData = 42,
  eventSourceStateId = 45,  // 1 (the HID system state) for events from the hardware
  eventWindowNumber = 51,   // not published: the window an event is addressed to
  mouseEventWindowUnderMousePointer = 91,
  mouseEventWindowUnderMousePointerThatCanHandleThisEvent = 92,
};

// Which key state a source keeps.
enum class SourceState : std::int32_t {
  privateState = -1,    // its own, seen by no other source
  combinedSession = 0,  // everything posted in the login session
  hidSystem = 1,        // the hardware's
};

struct EventLocation {
  double x = 0;
  double y = 0;
  bool operator==(const EventLocation&) const = default;
};

// An event source. Events created from it carry its state id; a private source gets a state
// id of its own. Copies refer to the same source.
class EventSource {
 public:
  // None when the system refuses to create one.
  static std::optional<EventSource> create(SourceState state);

  SourceState state() const;
  // The id that events of this source carry in eventSourceStateId.
  std::int64_t stateId() const;
  // Whether a key that events of this source pressed is down (posted key-down without its
  // key-up). Only meaningful for private sources.
  bool keyIsDown(std::uint16_t keyCode) const;

  struct Shared;
  explicit EventSource(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  const std::shared_ptr<Shared>& shared() const { return shared_; }

 private:
  std::shared_ptr<Shared> shared_;
};

// One event: a value. Creating an event never posts it.
class Event {
 public:
  // An event of no type, made only to be read: its location is the pointer's position.
  static std::optional<Event> empty(const EventSource* source);
  // A key-down or key-up event with the virtual key code. Its flags start as the system gives
  // a key of that kind (arrow and function keys carry their device flags). `source` may be null.
  static std::optional<Event> keyboard(const EventSource* source, std::uint16_t keyCode, bool down);
  // A mouse event of `type` at `location` for `button` (used by the other-mouse types).
  static std::optional<Event> mouse(const EventSource* source, EventType type, EventLocation location,
                                    MouseButton button);
  // A scroll-wheel event with 1 to 3 wheels: wheel1 vertical, wheel2 horizontal. Its location
  // is the pointer's position when it is created.
  static std::optional<Event> scrollWheel(const EventSource* source, ScrollUnit unit, std::uint32_t wheelCount,
                                          std::int32_t wheel1, std::int32_t wheel2 = 0, std::int32_t wheel3 = 0);

  EventType type() const { return type_; }
  void setType(EventType type) { type_ = type; }
  EventFlags flags() const { return flags_; }
  void setFlags(EventFlags flags) { flags_ = flags; }
  EventLocation location() const { return location_; }
  void setLocation(EventLocation location) { location_ = location; }

  // A field that was never set reads 0.
  std::int64_t integerField(EventField field) const;
  void setIntegerField(EventField field, std::int64_t value);
  const std::map<EventField, std::int64_t>& integerFields() const { return fields_; }

  // The characters a keyboard event types, as UTF-16 code units; they replace what the key
  // code would type.
  void setUnicodeString(std::u16string_view text) { unicode_ = std::u16string(text); }
  const std::u16string& unicodeString() const { return unicode_; }

  // Scroll-wheel events: the unit and the number of wheels.
  ScrollUnit scrollUnit() const { return scrollUnit_; }
  std::uint32_t wheelCount() const { return wheelCount_; }

  // Where in its window the event happened, once set (see kSetWindowLocationName).
  const std::optional<EventLocation>& windowLocation() const { return windowLocation_; }
  void setWindowLocation(EventLocation location) { windowLocation_ = location; }

  // Gesture events: the touches on the trackpad, each in its phase.
  const std::vector<Touch>& touches() const { return touches_; }
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

  // The source it was created from (null when none).
  const std::shared_ptr<EventSource::Shared>& source() const { return source_; }

 private:
  Event() = default;
  EventType type_ = EventType::null;
  EventFlags flags_ = 0;
  EventLocation location_;
  std::map<EventField, std::int64_t> fields_;
  std::u16string unicode_;
  ScrollUnit scrollUnit_ = ScrollUnit::pixel;
  std::uint32_t wheelCount_ = 0;
  std::optional<EventLocation> windowLocation_;
  std::vector<Touch> touches_;
  std::shared_ptr<EventSource::Shared> source_;
};

// Sets the window location of an event, so that the window server hands it to the window it
// is addressed to without moving the pointer there. Not published: looked up at run time
// (platform/runtime_symbols.h) under this name, and the system may lack it.
using SetWindowLocationFunction = void (*)(Event* event, double x, double y);
inline constexpr std::string_view kSetWindowLocationName = "CGEventSetWindowLocation";

// Posts the event into the system's stream where the hardware's events enter it: it moves the
// pointer, presses keys and reaches the application under the pointer or with the key focus.
// The event carries this process's id in eventSourceUnixProcessId.
void postAtHidTap(const Event& event);
// Posts the event to one process only.
void postToPid(pid_t pid, const Event& event);

// Whether the key is down in the combined session state or the hardware state. Modifier keys
// count as down while the flags of their last flags-changed event hold their modifier.
bool keyState(SourceState state, std::uint16_t keyCode);

}  // namespace platform::events
