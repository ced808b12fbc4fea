#include "apps/desktop/native/deskhand/input_synthesis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/text.h"
#include "platform/key_codes.h"

namespace deskhand {
namespace {

namespace ev = platform::events;
namespace keys = platform::keys;

struct ButtonKind {
  ev::MouseButton button;
  ev::EventType down;
  ev::EventType up;
};

// Button numbers are the viewer's: 0 main, 1 middle, 2 secondary. Any other number acts as the
// main button but stays held under its own number.
ButtonKind buttonKind(std::int64_t button) {
  switch (button) {
    case 1: return {ev::MouseButton::center, ev::EventType::otherMouseDown, ev::EventType::otherMouseUp};
    case 2: return {ev::MouseButton::right, ev::EventType::rightMouseDown, ev::EventType::rightMouseUp};
    default: return {ev::MouseButton::left, ev::EventType::leftMouseDown, ev::EventType::leftMouseUp};
  }
}

const ev::EventSource* sourceOf(const std::optional<ev::EventSource>& source) {
  return source ? &*source : nullptr;
}

ev::EventLocation eventLocation(const PointerLocation& p) { return {p.x, p.y}; }

void countClick(StreamState& state, std::int64_t button) {
  const double dx = state.location.x - state.lastClickLocation.x;
  const double dy = state.location.y - state.lastClickLocation.y;
  const bool near = std::hypot(dx, dy) < kClickDistance;
  const auto now = platform::wallNow();
  if (state.lastClickButton == button && near) {
    // The distant past of a first press is no interval at all (and would overflow one).
    const double elapsed = state.lastClickAt == platform::WallTime::min()
                               ? std::numeric_limits<double>::infinity()
                               : platform::toSeconds(now - state.lastClickAt);
    state.clickCount = elapsed < kClickInterval ? std::min(kMaxClickCount, state.clickCount + 1) : 1;
  } else {
    state.clickCount = 1;
  }
  state.lastClickAt = now;
  state.lastClickLocation = state.location;
  state.lastClickButton = button;
}

void postMove(StreamState& state) {
  ev::EventType type = ev::EventType::mouseMoved;
  ev::MouseButton button = ev::MouseButton::left;
  if (state.buttons.contains(0)) {
    type = ev::EventType::leftMouseDragged;
  } else if (state.buttons.contains(2)) {
    type = ev::EventType::rightMouseDragged;
    button = ev::MouseButton::right;
  } else if (state.buttons.contains(1)) {
    type = ev::EventType::otherMouseDragged;
    button = ev::MouseButton::center;
  }
  auto event = ev::Event::mouse(sourceOf(state.source), type, eventLocation(state.location), button);
  if (!event) return;
  event->setFlags(heldModifierFlags(state));
  ev::postAtHidTap(*event);
}

void moveOrButton(StreamState& state, const InputEvent& event, bool isButton) {
  const auto x = event.number("x");
  const auto y = event.number("y");
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return;
  state.location = {*x, *y};
  if (isButton) {
    const auto button = event.integer("button");
    const auto down = event.boolean("down");
    if (button && down) {
      mouse(state, *button, *down);
      return;
    }
  }
  postMove(state);
}

void scroll(StreamState& state, const InputEvent& event) {
  const auto dy = event.number("dy");
  const auto dx = event.number("dx");
  if (!dy || !dx) return;
  auto wheel = ev::Event::scrollWheel(sourceOf(state.source), ev::ScrollUnit::pixel, 2, wheelDelta(*dy), wheelDelta(*dx), 0);
  if (wheel) ev::postAtHidTap(*wheel);
}

void typeText(StreamState& state, const std::string& text) {
  for (const auto character : base::graphemeClusters(text, kMaxTextCharacters)) {
    const auto units = base::utf8ToUtf16(character);
    if (!units) continue;
    for (const bool down : {true, false}) {
      auto event = ev::Event::keyboard(sourceOf(state.source), keys::kA, down);
      if (!event) continue;
      event->setUnicodeString(*units);
      ev::postAtHidTap(*event);
    }
  }
}

}  // namespace

ev::EventFlags heldModifierFlags(const StreamState& state) {
  ev::EventFlags flags = 0;
  // Only the four left-hand modifier keys hold a modifier here; Caps Lock never does.
  for (const auto code : {keys::kCommand, keys::kShift, keys::kOption, keys::kControl}) {
    if (state.keys.contains(code)) flags |= keys::modifierFlagOfKey(code).value_or(0);
  }
  return flags;
}

void configureKeyFlags(const StreamState& state, ev::Event& event, std::uint16_t code, bool down) {
  const auto base = ev::Event::keyboard(sourceOf(state.keyMetadataSource), code, down);
  const ev::EventFlags system = base ? base->flags() : 0;
  event.setFlags((system & ~ev::kModifierFlags) | heldModifierFlags(state));
}

std::optional<ev::Event> makeKeyEvent(const StreamState& state, std::uint16_t code, bool down) {
  auto event = ev::Event::keyboard(sourceOf(state.source), code, down);
  if (event) configureKeyFlags(state, *event, code, down);
  return event;
}

void key(StreamState& state, std::uint16_t code, bool down) {
  if (down) {
    state.keys.insert(code);
  } else {
    state.keys.erase(code);
  }
  if (auto event = makeKeyEvent(state, code, down)) ev::postAtHidTap(*event);
  platform::sleepFor(kKeyPause);
}

void mouse(StreamState& state, std::int64_t button, bool down) {
  const ButtonKind kind = buttonKind(button);
  if (down) {
    state.buttons.insert(button);
    countClick(state, button);
  } else {
    state.buttons.erase(button);
  }
  auto event = ev::Event::mouse(sourceOf(state.source), down ? kind.down : kind.up, eventLocation(state.location),
                                kind.button);
  if (!event) return;
  event->setIntegerField(ev::EventField::mouseEventClickState, state.clickCount);
  event->setFlags(heldModifierFlags(state));
  ev::postAtHidTap(*event);
}

void releaseAll(StreamState& state) {
  const std::vector<std::int64_t> buttons(state.buttons.begin(), state.buttons.end());
  for (const auto button : buttons) mouse(state, button, false);
  const std::vector<std::uint16_t> keys(state.keys.begin(), state.keys.end());
  for (const auto code : keys) key(state, code, false);
}

std::int32_t wheelDelta(double delta) {
  // The wheel scrolls against the viewer's delta. The delta saturates before it is negated,
  // so a huge delta is a full scroll in its direction instead of a wrap; the bound is
  // symmetric because the lowest 32-bit value has no negation that fits.
  if (std::isnan(delta)) return 0;
  constexpr double bound = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(-std::clamp(std::trunc(delta), -bound, bound));
}

void applyEvent(StreamState& state, const InputEvent& event) {
  const auto kind = event.kind();
  if (!kind) return;
  if (*kind == "release") {
    releaseAll(state);
  } else if (*kind == "move" || *kind == "button") {
    moveOrButton(state, event, *kind == "button");
  } else if (*kind == "key") {
    const auto code = event.string("code");
    const auto down = event.boolean("down");
    if (!code || !down) return;
    const auto it = state.keyCodes.find(*code);
    if (it == state.keyCodes.end()) return;
    key(state, it->second, *down);
  } else if (*kind == "scroll") {
    scroll(state, event);
  } else if (*kind == "text") {
    if (const auto text = event.string("text")) typeText(state, *text);
  }
}

void apply(RunState& run, const InputEvent& event) {
  // "release" never meets the rules: a refused or vanished window must not leave anything held.
  if (!run.confine || event.kind() == "release") {
    applyEvent(run.stream, event);
    return;
  }
  if (const auto allowed = confined(event, *run.confine, run.stream)) applyEvent(run.stream, *allowed);
}

}  // namespace deskhand
