#include "apps/desktop/native/deskhand/privacy_gate.h"

#include "apps/desktop/native/deskhand/gate_events.h"

namespace deskhand {

namespace ev = platform::events;

GateInput gateInput(const ev::Event& event) {
  const auto type = event.type();
  const bool keyDown = type == ev::EventType::keyDown;
  const bool key = keyDown || type == ev::EventType::keyUp;
  const bool mouseDown = isMouseDown(type);
  GateInput input;
  input.physical = isPhysical(event);
  if (key) {
    input.press = event.integerField(ev::EventField::keyboardEventKeycode);
  } else if (mouseDown || isMouseUp(type)) {
    input.press = kButtonPressBase + event.integerField(ev::EventField::mouseEventButtonNumber);
  }
  input.down = keyDown || mouseDown;
  input.trigger = keyDown || mouseDown || type == ev::EventType::flagsChanged;
  input.scroll = type == ev::EventType::scrollWheel;
  return input;
}

PrivacyInputGate::Decision PrivacyInputGate::consume(const GateInput& input) {
  if (!input.physical) return {phase == Phase::confirmed, false};
  if (input.scroll) {
    if (phase != Phase::idle) return {true, false};
    phase = Phase::held;
    return {true, true};
  }
  if (input.press && swallowed.contains(*input.press)) {
    if (!input.down) swallowed.erase(*input.press);
    return {true, false};
  }
  const bool pressDown = input.press && input.down;
  if (phase == Phase::idle && input.trigger) {
    phase = Phase::held;
    if (pressDown) swallowed.insert(*input.press);
    return {true, true};
  }
  if (phase == Phase::held) {
    if (pressDown) swallowed.insert(*input.press);
    return {true, false};
  }
  return {false, false};
}

}  // namespace deskhand
