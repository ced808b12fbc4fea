// Closing one of this application's windows as a person does: the title bar's close button, or
// the standard close command (Command-W) typed while the window is key. Both ask the delegate
// first and close the same way.

#include "platform/sim/app_shell_facet.h"

namespace platform::sim {

bool hasCloseButton(const WindowRecord& window) {
  const auto style = window.options.styleMask;
  return window.statusButton == nullptr && (style & app::kStyleTitled) != 0 && (style & app::kStyleClosable) != 0;
}

bool isCloseCommand(const app::InputEvent& event) {
  if (event.type != events::EventType::keyDown) return false;
  // Caps Lock does not change a key equivalent; every other modifier makes another one.
  const auto held = event.modifierFlags & (events::kModifierFlags & ~events::kFlagAlphaShift);
  if (held != events::kFlagCommand) return false;
  return event.charactersIgnoringModifiers == "w" || event.charactersIgnoringModifiers == "W";
}

bool performClose(const std::shared_ptr<WindowRecord>& window) {
  const auto [closable, delegate] = withAppShell([&](AppShellFacet&) {
    return std::pair{hasCloseButton(*window) && window->visible, window->delegate};
  });
  if (!closable) return false;
  if (delegate.shouldClose && !delegate.shouldClose()) return false;
  if (delegate.willClose) delegate.willClose();
  const auto resigned = withAppShell([&](AppShellFacet& f) {
    auto was = f.keyWindow() == window->number ? f.resignKey() : nullptr;
    window->closed = true;
    f.orderOut(*window);
    return was;
  });
  if (resigned && resigned->delegate.didResignKey) resigned->delegate.didResignKey();
  return true;
}

}  // namespace platform::sim
