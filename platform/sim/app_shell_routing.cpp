// Input for the application shell: which application an event on the path goes to, the event
// as the application sees it, and its dispatch on the main thread: to the monitors, and for
// this application's own windows then to the window (its status button's action, or its
// content's views, with key focus, hover and cursor, and the standard close command), and what
// the pointer does to the tooltip.

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/applications.h"
#include "platform/cursor.h"
#include "platform/key_codes.h"
#include "platform/runloop.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/keyboard_layout.h"
#include "platform/sim/tooltip_facet.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

using events::EventType;

bool isKeyboard(EventType type) {
  return type == EventType::keyDown || type == EventType::keyUp || type == EventType::flagsChanged;
}
bool isMouseDown(EventType type) {
  return type == EventType::leftMouseDown || type == EventType::rightMouseDown || type == EventType::otherMouseDown;
}
bool isMouseUp(EventType type) {
  return type == EventType::leftMouseUp || type == EventType::rightMouseUp || type == EventType::otherMouseUp;
}
bool isDragged(EventType type) {
  return type == EventType::leftMouseDragged || type == EventType::rightMouseDragged ||
         type == EventType::otherMouseDragged;
}

// What keys that type no printable character give as characters.
std::optional<char> controlCharacterOfKey(std::uint16_t code) {
  switch (code) {
    case keys::kReturn: return '\r';
    case keys::kTab: return '\t';
    case keys::kDelete: return '\x7f';
    case keys::kEscape: return '\x1b';
    case keys::kKeypadEnter: return '\x03';
    default: return std::nullopt;
  }
}

Point toScreenSpace(events::EventLocation at, const ScreenConfiguration& screens) {
  return topLeftToScreenSpace(Rect{at.x, at.y, 0, 0}, screens).origin();
}

app::InputEvent inputEventFor(const events::Event& e, std::optional<Rect> windowFrame, std::optional<std::uint32_t> window,
                              const ScreenConfiguration& screens) {
  app::InputEvent input;
  input.type = e.type();
  input.locationInScreen = toScreenSpace(e.location(), screens);
  input.modifierFlags = e.flags() & events::kModifierFlags;
  input.timestamp = monotonicNow();
  if (window && windowFrame) {
    input.windowNumber = window;
    input.locationInWindow = {input.locationInScreen.x - windowFrame->x, input.locationInScreen.y - windowFrame->y};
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
  } else if (e.type() == EventType::scrollWheel) {
    input.scrollDeltaY = static_cast<double>(e.integerField(events::EventField::scrollWheelEventPointDeltaAxis1));
    input.scrollDeltaX = static_cast<double>(e.integerField(events::EventField::scrollWheelEventPointDeltaAxis2));
    input.phase = static_cast<events::ScrollPhase>(e.integerField(events::EventField::scrollWheelEventScrollPhase));
    input.momentumPhase = static_cast<events::ScrollPhase>(e.integerField(events::EventField::scrollWheelEventMomentumPhase));
  } else if (isTrackpadGesture(e.type())) {
    input.touches = e.touches();
  } else {
    input.button = static_cast<events::MouseButton>(e.integerField(events::EventField::mouseEventButtonNumber));
  }
  return input;
}

using Monitors = std::vector<std::shared_ptr<MonitorRecord>>;

void tellResigned(const std::shared_ptr<WindowRecord>& resigned) {
  if (resigned && resigned->delegate.didResignKey) resigned->delegate.didResignKey();
}

// The pointer left the window it was over.
void leaveHoverWindow(std::optional<std::uint32_t> except) {
  const auto left = withAppShell([&](AppShellFacet& f) -> std::shared_ptr<WindowRecord> {
    const auto hover = f.hoverWindow();
    if (!hover || hover == except) return nullptr;
    f.setHoverWindow(except);
    if (!except) Desktop::instance().facet<TooltipFacet>().left(*hover);
    return f.window(*hover);
  });
  if (left && left->content) left->content->pointer({.phase = app::PointerPhase::exited});
}

void showCursorFor(const WindowRecord& window, Point p) {
  const auto wanted = window.content ? window.content->cursorAt(p) : std::nullopt;
  cursor::setCursor(cursor::standardCursor(wanted.value_or(cursor::StandardCursor::arrow)));
}

// The pointer moved to `p` (the window's own space, y down) over `window`, where `help` (its
// frame in that space too) is what the view under it gives.
void noteHelp(const WindowRecord& window, Point p, std::optional<app::ContentHelp> help) {
  withAppShell([&](AppShellFacet&) {
    const Rect frame = screenSpaceToTopLeft(window.frame.at(monotonicNow()), currentScreens());
    if (help) help->frame = help->frame.offsetBy(frame.x, frame.y);
    Desktop::instance().facet<TooltipFacet>().pointerMoved(window.number, {frame.x + p.x, frame.y + p.y},
                                                           std::move(help));
  });
}

void notePress() {
  withFacet<TooltipFacet>([](TooltipFacet& f) { f.pressed(); });
}

void deliverToStatusButton(const std::shared_ptr<WindowRecord>& window, const app::InputEvent& event) {
  if (event.type == EventType::mouseMoved) {
    leaveHoverWindow(window->number);
    const auto [toolTip, size] = withAppShell([&](AppShellFacet& f) {
      f.setHoverWindow(window->number);
      return std::pair{window->statusButton->toolTip, window->frame.to.size()};
    });
    const Point p{event.locationInWindow.x, size.height - event.locationInWindow.y};
    std::optional<app::ContentHelp> help;
    if (toolTip) help = app::ContentHelp{*toolTip, Rect{0, 0, size.width, size.height}};
    noteHelp(*window, p, std::move(help));
    return;
  }
  if (isMouseDown(event.type)) {
    // A press in the status bar takes the key status from this application's panels.
    tellResigned(withAppShell([](AppShellFacet& f) { return f.resignKey(); }));
    return;
  }
  if (!isMouseUp(event.type)) return;
  const auto [action, frame] = withAppShell([&](AppShellFacet&) {
    const auto& b = *window->statusButton;
    const bool fires = (b.actionMask & events::eventMaskBit(event.type)) != 0;
    return std::pair{fires ? b.action : std::function<void()>{}, window->frame.to};
  });
  const Rect bounds{0, 0, frame.width, frame.height};
  if (action && bounds.contains(event.locationInWindow)) action();
}

void deliverToWindow(const app::InputEvent& event) {
  if (!event.windowNumber) return;
  const auto window = withAppShell([&](AppShellFacet& f) { return f.window(*event.windowNumber); });
  if (!window) return;
  if (isMouseDown(event.type)) notePress();
  if (isKeyboard(event.type)) {
    if (event.type != EventType::keyDown) return;
    // As key equivalents go: the window's views first, then the standard close command.
    if (window->content && window->content->key(event)) return;
    if (isCloseCommand(event) && withAppShell([&](AppShellFacet&) { return hasCloseButton(*window); })) {
      const bool closed = performClose(window);
      withAppShell([&](AppShellFacet& f) { f.record("window-close-command", {{"window", window->number}, {"closed", closed}}); });
    }
    return;
  }
  if (window->statusButton) {
    deliverToStatusButton(window, event);
    return;
  }
  if (isMouseDown(event.type)) {
    const auto resigned = withAppShell([&](AppShellFacet& f) -> std::shared_ptr<WindowRecord> {
      if (f.keyWindow() == window->number) return nullptr;
      if (window->options.canBecomeKey) return f.makeKey(window);
      return f.resignKey();
    });
    tellResigned(resigned);
  }
  auto content = window->content;
  if (!content) return;
  const double height = withAppShell([&](AppShellFacet&) { return window->frame.to.height; });
  const Point p{event.locationInWindow.x, height - event.locationInWindow.y};
  if (event.type == EventType::scrollWheel) {
    content->scroll({.location = p,
                     .dx = event.scrollDeltaX,
                     .dy = event.scrollDeltaY,
                     .phase = event.phase,
                     .momentumPhase = event.momentumPhase});
    return;
  }
  // Touches, pinches and rotations reach a window's monitors only; the content knows no gestures.
  if (isTrackpadGesture(event.type)) return;
  app::PointerPhase phase = app::PointerPhase::moved;
  if (isMouseDown(event.type)) phase = app::PointerPhase::down;
  if (isMouseUp(event.type)) phase = app::PointerPhase::up;
  if (isDragged(event.type)) phase = app::PointerPhase::dragged;
  if (phase == app::PointerPhase::moved) leaveHoverWindow(window->number);
  withAppShell([&](AppShellFacet& f) { f.setHoverWindow(window->number); });
  content->pointer({.phase = phase, .location = p, .button = event.button});
  if (phase == app::PointerPhase::moved) {
    showCursorFor(*window, p);
    noteHelp(*window, p, content->helpAt(p));
  }
}

void dispatchToOtherApplication(const Monitors& monitors, const app::InputEvent& event) {
  // What goes elsewhere ends this application's hover, and a press there its key window.
  if (event.type == EventType::mouseMoved) leaveHoverWindow(std::nullopt);
  if (isMouseDown(event.type)) {
    notePress();
    tellResigned(withAppShell([](AppShellFacet& f) { return f.resignKey(); }));
  }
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
  deliverToWindow(event);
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
  std::optional<std::uint32_t> target;  // this application's window that gets it
  std::optional<Rect> targetBounds;     // its frame in the screens' space
  if (isKeyboard(e.type())) {
    const auto key = keyWindow_ ? window(*keyWindow_) : nullptr;
    if (key && key->visible) target = key->number;
    toSelf = toSelf || target || desktop().facet<ApplicationsFacet>().frontmostPid() == self;
  } else if ((isDragged(e.type()) || isMouseUp(e.type())) && pressWindow_ && window(*pressWindow_)) {
    // A press keeps its window until the button comes up, wherever the pointer goes.
    target = pressWindow_;
    toSelf = true;
  } else {
    const auto hit = desktop().facet<WindowsFacet>().topmostAt(Point{e.location().x, e.location().y});
    if (hit && hit->ownerPid == self) {
      toSelf = true;
      target = hit->number;
      if (!window(hit->number)) targetBounds = topLeftToScreenSpace(hit->bounds, currentScreens());
    }
  }
  if (isMouseDown(e.type())) pressWindow_ = toSelf && target && window(*target) ? target : std::nullopt;
  if (isMouseUp(e.type())) pressWindow_.reset();
  if (!toSelf) target.reset();
  if (target && !targetBounds) {
    if (auto w = window(*target)) targetBounds = w->frame.to;
  }

  const MonitorKind kind = toSelf ? MonitorKind::local : MonitorKind::global;
  Monitors matching;
  for (const auto& monitor : monitors_) {
    if (monitor->kind == kind && (monitor->mask & events::eventMaskBit(e.type())) != 0) matching.push_back(monitor);
  }
  const bool forWindow = target && window(*target);
  const bool endsOwnState =
      !toSelf && ((isMouseDown(e.type()) && (keyWindow_ || desktop().facet<TooltipFacet>().active())) ||
                  (e.type() == EventType::mouseMoved && hoverWindow_));
  if (matching.empty() && !forWindow && !endsOwnState) return;

  app::InputEvent input = inputEventFor(e, targetBounds, target, currentScreens());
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
