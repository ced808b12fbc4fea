// Physical input as the control channel's `inject` describes it: one event of the hardware,
// with source process id 0 and source state 1 (the HID system state), unless the request
// says it came from a process instead.

#include <string>
#include <utility>

#include "base/text.h"
#include "platform/sim/events_facet.h"
#include "platform/sim/touches_json.h"

namespace platform::sim {
namespace {

using events::EventType;

constexpr std::pair<std::string_view, EventType> kTypes[] = {
    {"keyDown", EventType::keyDown},
    {"keyUp", EventType::keyUp},
    {"flagsChanged", EventType::flagsChanged},
    {"leftMouseDown", EventType::leftMouseDown},
    {"leftMouseUp", EventType::leftMouseUp},
    {"rightMouseDown", EventType::rightMouseDown},
    {"rightMouseUp", EventType::rightMouseUp},
    {"otherMouseDown", EventType::otherMouseDown},
    {"otherMouseUp", EventType::otherMouseUp},
    {"mouseMoved", EventType::mouseMoved},
    {"leftMouseDragged", EventType::leftMouseDragged},
    {"rightMouseDragged", EventType::rightMouseDragged},
    {"otherMouseDragged", EventType::otherMouseDragged},
    {"scrollWheel", EventType::scrollWheel},
    {"gesture", EventType::gesture},
    {"magnify", EventType::magnify},
    {"rotate", EventType::rotate},
};


std::optional<EventType> typeNamed(std::string_view name) {
  for (const auto& [text, type] : kTypes) {
    if (text == name) return type;
  }
  return std::nullopt;
}

bool isKeyboard(EventType type) {
  return type == EventType::keyDown || type == EventType::keyUp || type == EventType::flagsChanged;
}

events::MouseButton defaultButton(EventType type) {
  switch (type) {
    case EventType::rightMouseDown:
    case EventType::rightMouseUp:
    case EventType::rightMouseDragged:
      return events::MouseButton::right;
    case EventType::otherMouseDown:
    case EventType::otherMouseUp:
    case EventType::otherMouseDragged:
      return events::MouseButton::center;
    default:
      return events::MouseButton::left;
  }
}

}  // namespace

std::optional<events::Event> injectedEvent(const base::Json& request, std::string& error) {
  base::FieldReader reader(request);
  const auto typeName = reader.required<std::string>("type");
  const auto key = reader.optional<std::uint16_t>("key");
  const auto flags = reader.optionalOr<std::uint64_t>("flags", 0);
  const auto x = reader.optional<double>("x");
  const auto y = reader.optional<double>("y");
  const auto button = reader.optional<std::int32_t>("button");
  const auto dy = reader.optionalOr<std::int32_t>("dy", 0);
  const auto dx = reader.optionalOr<std::int32_t>("dx", 0);
  const auto sourcePid = reader.optionalOr<std::int64_t>("sourcePid", 0);
  const auto sourceState = reader.optionalOr<std::int64_t>("sourceState", 1);
  const auto unicode = reader.optional<std::string>("unicode");
  const auto touchList = reader.optional<base::Json>("touches");
  const auto phaseName = reader.optionalOr<std::string>("phase", "none");
  const auto momentumName = reader.optionalOr<std::string>("momentumPhase", "none");
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  const auto type = typeNamed(typeName);
  if (!type) {
    error = "type: expected an input event type such as \"keyDown\" or \"scrollWheel\"";
    return std::nullopt;
  }
  if (isKeyboard(*type) && !key) {
    error = "key: expected the virtual key code";
    return std::nullopt;
  }
  const auto phase = scrollPhaseNamed(phaseName);
  const auto momentum = scrollPhaseNamed(momentumName);
  if (!phase || !momentum) {
    error = "phase: expected none, began, changed, ended, cancelled or mayBegin";
    return std::nullopt;
  }
  if ((*phase != events::ScrollPhase::none || *momentum != events::ScrollPhase::none) &&
      *type != EventType::scrollWheel) {
    error = "phase: only a scroll-wheel event has scroll phases";
    return std::nullopt;
  }
  std::vector<events::Touch> touches;
  if (touchList) {
    if (*type != EventType::gesture) {
      error = "touches: only a gesture event carries touches";
      return std::nullopt;
    }
    auto parsed = touchesFromJson(*touchList, error);
    if (!parsed) return std::nullopt;
    touches = std::move(*parsed);
  }
  std::optional<std::u16string> characters;
  if (unicode) {
    characters = base::utf8ToUtf16(*unicode);
    if (!characters || !isKeyboard(*type)) {
      error = "unicode: expected the characters of a keyboard event";
      return std::nullopt;
    }
  }

  std::optional<events::Event> event;
  if (isKeyboard(*type)) {
    event = events::Event::keyboard(nullptr, *key, *type != EventType::keyUp);
    if (event) event->setType(*type);
  } else if (*type == EventType::scrollWheel) {
    event = events::Event::scrollWheel(nullptr, events::ScrollUnit::pixel, 2, dy, dx);
    if (event) {
      event->setIntegerField(events::EventField::scrollWheelEventScrollPhase, static_cast<std::int64_t>(*phase));
      event->setIntegerField(events::EventField::scrollWheelEventMomentumPhase, static_cast<std::int64_t>(*momentum));
    }
  } else if (isTrackpadGesture(*type)) {
    // Trackpad gestures happen where the pointer is; they never move it.
    event = events::Event::mouse(nullptr, *type, pointerLocation(), events::MouseButton::left);
    if (event) event->setTouches(std::move(touches));
  } else {
    const auto pointer = pointerLocation();
    const events::EventLocation at{x.value_or(pointer.x), y.value_or(pointer.y)};
    event = events::Event::mouse(nullptr, *type, at, button ? static_cast<events::MouseButton>(*button) : defaultButton(*type));
  }
  if (!event) {
    error = "the window server refuses to create events";
    return std::nullopt;
  }
  event->setFlags(event->flags() | flags);
  if (characters) event->setUnicodeString(*characters);
  event->setIntegerField(events::EventField::eventSourceUnixProcessId, sourcePid);
  event->setIntegerField(events::EventField::eventSourceStateId, sourceState);
  return event;
}

}  // namespace platform::sim
