// Event sources and event constructors. What the window server would fill in by itself is
// filled in here: the source's state id, the key's device flags, the scroll position.

#include <memory>

#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_source.h"
#include "platform/sim/symbols.h"

namespace platform::events {
namespace {

bool isArrowKey(std::uint16_t code) {
  return code == keys::kLeftArrow || code == keys::kRightArrow || code == keys::kDownArrow || code == keys::kUpArrow;
}

// F1 to F16 and the navigation block (Help, Home, Page Up, Forward Delete, End, Page Down)
// carry the secondary-function flag, as the hardware sends them.
bool isFunctionBlockKey(std::uint16_t code) {
  switch (code) {
    case keys::kHelp: case keys::kHome: case keys::kPageUp: case keys::kForwardDelete: case keys::kEnd:
    case keys::kPageDown:
      return true;
    default: {
      const auto number = keys::functionKeyNumber(code);
      return number && *number <= 16;
    }
  }
}

EventFlags deviceFlagsOfKey(std::uint16_t code) {
  EventFlags flags = kFlagNonCoalesced;
  if (isArrowKey(code)) flags |= kFlagNumericPad | kFlagSecondaryFn;
  if (isFunctionBlockKey(code)) flags |= kFlagSecondaryFn;
  return flags;
}

std::int64_t stateIdOf(const EventSource* source) { return source ? source->stateId() : 0; }

}  // namespace

std::string_view eventTypeName(EventType type) {
  switch (type) {
    case EventType::null: return "null";
    case EventType::leftMouseDown: return "leftMouseDown";
    case EventType::leftMouseUp: return "leftMouseUp";
    case EventType::rightMouseDown: return "rightMouseDown";
    case EventType::rightMouseUp: return "rightMouseUp";
    case EventType::mouseMoved: return "mouseMoved";
    case EventType::leftMouseDragged: return "leftMouseDragged";
    case EventType::rightMouseDragged: return "rightMouseDragged";
    case EventType::keyDown: return "keyDown";
    case EventType::keyUp: return "keyUp";
    case EventType::flagsChanged: return "flagsChanged";
    case EventType::rotate: return "rotate";
    case EventType::scrollWheel: return "scrollWheel";
    case EventType::otherMouseDown: return "otherMouseDown";
    case EventType::otherMouseUp: return "otherMouseUp";
    case EventType::otherMouseDragged: return "otherMouseDragged";
    case EventType::gesture: return "gesture";
    case EventType::magnify: return "magnify";
  }
  return "unknown";
}

std::optional<EventSource> EventSource::create(SourceState state) {
  if (sim::sourceCreationRefused()) return std::nullopt;
  auto shared = std::make_shared<Shared>();
  shared->state = state;
  shared->stateId = state == SourceState::privateState ? sim::nextPrivateStateId() : static_cast<std::int64_t>(state);
  return EventSource(std::move(shared));
}

SourceState EventSource::state() const { return shared_->state; }
std::int64_t EventSource::stateId() const { return shared_->stateId; }

bool EventSource::keyIsDown(std::uint16_t keyCode) const {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  return shared_->keysDown.contains(keyCode);
}

std::optional<Event> Event::empty(const EventSource* source) {
  if (sim::eventCreationRefused()) return std::nullopt;
  Event event;
  event.location_ = sim::pointerLocation();
  event.fields_[EventField::eventSourceStateId] = stateIdOf(source);
  if (source) event.source_ = source->shared();
  return event;
}

std::optional<Event> Event::keyboard(const EventSource* source, std::uint16_t keyCode, bool down) {
  if (sim::eventCreationRefused()) return std::nullopt;
  Event event;
  event.type_ = down ? EventType::keyDown : EventType::keyUp;
  event.flags_ = deviceFlagsOfKey(keyCode);
  event.location_ = sim::pointerLocation();
  event.fields_[EventField::keyboardEventKeycode] = keyCode;
  event.fields_[EventField::eventSourceStateId] = stateIdOf(source);
  if (source) event.source_ = source->shared();
  return event;
}

std::optional<Event> Event::mouse(const EventSource* source, EventType type, EventLocation location,
                                  MouseButton button) {
  if (sim::eventCreationRefused()) return std::nullopt;
  Event event;
  event.type_ = type;
  event.location_ = location;
  event.fields_[EventField::mouseEventButtonNumber] = static_cast<std::int64_t>(button);
  event.fields_[EventField::eventSourceStateId] = stateIdOf(source);
  if (source) event.source_ = source->shared();
  return event;
}

std::optional<Event> Event::scrollWheel(const EventSource* source, ScrollUnit unit, std::uint32_t wheelCount,
                                        std::int32_t wheel1, std::int32_t wheel2, std::int32_t wheel3) {
  if (wheelCount < 1 || wheelCount > 3) return std::nullopt;
  if (sim::eventCreationRefused()) return std::nullopt;
  Event event;
  event.type_ = EventType::scrollWheel;
  event.location_ = sim::pointerLocation();
  event.scrollUnit_ = unit;
  event.wheelCount_ = wheelCount;
  const std::int32_t wheels[3] = {wheel1, wheelCount >= 2 ? wheel2 : 0, wheelCount >= 3 ? wheel3 : 0};
  const bool pixels = unit == ScrollUnit::pixel;
  const EventField lineFields[3] = {EventField::scrollWheelEventDeltaAxis1, EventField::scrollWheelEventDeltaAxis2,
                                    EventField::scrollWheelEventDeltaAxis3};
  const EventField pointFields[3] = {EventField::scrollWheelEventPointDeltaAxis1,
                                     EventField::scrollWheelEventPointDeltaAxis2,
                                     EventField::scrollWheelEventPointDeltaAxis3};
  for (int i = 0; i < 3; ++i) {
    // Pixel scrolls are continuous; their line deltas are what the pixels make in whole lines
    // of 10 points, rounded away from zero as the window server does for small gestures.
    const std::int64_t v = wheels[i];
    event.fields_[pixels ? pointFields[i] : lineFields[i]] = v;
    if (pixels) event.fields_[lineFields[i]] = v == 0 ? 0 : (v > 0 ? (v + 9) / 10 : (v - 9) / 10);
  }
  event.fields_[EventField::scrollWheelEventIsContinuous] = pixels ? 1 : 0;
  event.fields_[EventField::eventSourceStateId] = stateIdOf(source);
  if (source) event.source_ = source->shared();
  return event;
}

std::int64_t Event::integerField(EventField field) const {
  const auto it = fields_.find(field);
  return it == fields_.end() ? 0 : it->second;
}

void Event::setIntegerField(EventField field, std::int64_t value) { fields_[field] = value; }

namespace {

void setWindowLocation(Event* event, double x, double y) {
  if (event) event->setWindowLocation(EventLocation{x, y});
}

const SetWindowLocationFunction kSetWindowLocation = &setWindowLocation;
SIMDESK_SYMBOL(SetWindowLocation, kSetWindowLocationName, &kSetWindowLocation);

}  // namespace

}  // namespace platform::events
