#pragma once
// The input stream confined to one window of one application (`--window <window> <pid>`):
// the viewer's pointer stays inside the window, keys and text reach only that window while it
// has the focus, and function keys and the system's key combinations are refused. What the
// rules refuse is dropped silently; releases of what the viewer holds always get through.
// Every decision reads the window list and the accessibility tree afresh.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "apps/desktop/native/deskhand/input_event.h"
#include "base/geometry.h"

namespace deskhand {

// The confined window's number and the process that owns it; never changed once built.
struct HandoffConfine {
  std::uint32_t window = 0;
  std::int32_t pid = 0;
  bool operator==(const HandoffConfine&) const = default;
};

// The keys refused while Command or Control is held: they switch applications, windows,
// spaces or input sources.
inline constexpr std::array<std::string_view, 8> kConfineSystemKeys{
    "Tab", "Space", "Backquote", "Escape", "ArrowLeft", "ArrowRight", "ArrowDown", "ArrowUp"};

// The accessibility requests of the focus test give up after this long.
inline constexpr float kConfineMessagingTimeout = 0.3F;

// The window's bounds in global display points, while it is on screen, owned by the pid and
// at least one point wide and high.
std::optional<base::Rect> confineFrame(const HandoffConfine& confine);
// The application with the keyboard focus system-wide.
std::optional<std::int32_t> confineFocusedPid();
// Whether the confined window is the focused window of the focused application. Windows are
// told apart by frame: two windows of the application with one frame count as the same.
bool confineFocusedWindow(const HandoffConfine& confine);

struct StreamState;
// The event to synthesise (as it came, or with "x" and "y" mapped into the window), or none
// to drop it. `stream` is the state before the event; its lock is held.
std::optional<InputEvent> confined(const InputEvent& event, const HandoffConfine& confine, const StreamState& stream);

}  // namespace deskhand
