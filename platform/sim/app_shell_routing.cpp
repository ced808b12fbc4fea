// Input for the application shell: which application an event on the path goes to, the event
// as the application sees it, and its dispatch on the main thread to the monitors.

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/applications.h"
#include "platform/runloop.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/keyboard_layout.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

using events::EventType;

bool isKeyboard(EventType type) {
  return type == EventType::keyDown || type == EventType::keyUp || type == EventType::flagsChanged;
}

// What keys that type no printable character give as characters.
std::optional<char> controlCharacterOfKey(std::uint16_t code) {
  switch (code) {
    case 36: return '\r';
    case 48: return '\t';
    case 51: return '\x7f';
    case 53: return '\x1b';
    case 76: return '\x03';
    default: return std::nullopt;
  }
}

Point toScreenSpace(events::EventLocation at, const ScreenConfiguration& screens) {
  return topLeftToScreenSpace(Rect{at.x, at.y, 0, 0}, screens).origin();
}

app::InputEvent inputEventFor(const events::Event& e, const std::optional<WindowInfo>& window,
                              const ScreenConfiguration& screens) {
  app::InputEvent input;
  input.type = e.type();
  input.locationInScreen = toScreenSpace(e.location(), screens);
  input.modifierFlags = e.flags() & events::kModifierFlags;
  input.timestamp = monotonicNow();
  if (window) {
    const Rect frame = topLeftToScreenSpace(window->bounds, screens);
    input.windowNumber = window->number;
    input.locationInWindow = {input.locationInScreen.x - frame.x, input.locationInScreen.y - frame.y};
  }
  if (isKeyboard(e.type())) {
    input.keyCode = static_cast<std::uint16_t>(e.integerField(events::EventField::keyboardEventKeycode));
    const bool shift = (e.flags() & (events::kFlagShift | events::kFlagAlphaShift)) != 0;
    const auto plain = characterOfKey(input.keyCode, shift);
    const auto control = controlCharacterOfKey(input.keyCode);
    if (plain) input.charactersIgnoringModifiers = std::string(1, *plain);
    else if (control) input.charactersIgnoringModifiers = std::string(1, *control);
    input.characters = e.unicodeString().empty() ? input.charactersIgnoringModifiers
                                                 : base::utf16ToUtf8Lossy(e.unicodeString());
  } else {
    input.button = static_cast<events::MouseButton>(e.integerField(events::EventField::mouseEventButtonNumber));
  }
  return input;
}

using Monitors = std::vector<std::shared_ptr<MonitorRecord>>;

void dispatchToOtherApplication(const Monitors& monitors, const app::InputEvent& event) {
  for (const auto& monitor : monitors) {
    if (!monitor->removed) monitor->global(event);
  }
}

void dispatchToThisApplication(const Monitors& monitors, app::InputEvent event, std::uint64_t sequence) {
  withAppShell([&](AppShellFacet& f) { f.setCurrentEvent(event); });
  for (const auto& monitor : monitors) {
    if (monitor->removed) continue;
    auto passed = monitor->local(event);
    if (!passed) {
      withAppShell([&](AppShellFacet& f) {
        f.consumed(sequence, monitor->id);
        f.setCurrentEvent(std::nullopt);
      });
      return;
    }
    event = std::move(*passed);
  }
  withAppShell([&](AppShellFacet& f) { f.setCurrentEvent(std::nullopt); });
}

}  // namespace

void AppShellFacet::route(const PostedEvent& posted) {
  const ProcessId self = currentProcessId();
  const bool postedToSelf = posted.target == PostTarget::process && posted.pid && *posted.pid == self;
  if (posted.target == PostTarget::process && !postedToSelf) return;
  const events::Event& e = posted.event;
  if (e.type() == EventType::null) return;

  bool toSelf = postedToSelf;
  std::optional<WindowInfo> window;
  if (isKeyboard(e.type())) {
    toSelf = toSelf || desktop().facet<ApplicationsFacet>().frontmostPid() == self;
  } else {
    window = desktop().facet<WindowsFacet>().topmostAt(Point{e.location().x, e.location().y});
    toSelf = toSelf || (window && window->ownerPid == self);
  }
  if (!toSelf) window.reset();

  const MonitorKind kind = toSelf ? MonitorKind::local : MonitorKind::global;
  Monitors matching;
  for (const auto& monitor : monitors_) {
    if (monitor->kind == kind && (monitor->mask & events::eventMaskBit(e.type())) != 0) matching.push_back(monitor);
  }
  if (matching.empty()) return;

  app::InputEvent input = inputEventFor(e, window, currentScreens());
  const std::uint64_t sequence = posted.sequence;
  if (toSelf) {
    mainQueue().async([matching = std::move(matching), input = std::move(input), sequence] {
      dispatchToThisApplication(matching, input, sequence);
    });
  } else {
    mainQueue().async([matching = std::move(matching), input = std::move(input)] {
      dispatchToOtherApplication(matching, input);
    });
  }
}

}  // namespace platform::sim
