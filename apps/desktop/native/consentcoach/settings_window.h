#pragma once
// The read-only half of every tracking pass: the running System Settings application, its main
// window from the on-screen window list with the frame in screen coordinates, whether the
// accessibility interface shows a sheet or a modal window on it, and which of its windows lie
// on the main window the way an attached sheet does.

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "platform/applications.h"

namespace consentcoach {

inline constexpr std::string_view kSystemSettingsBundleIdentifier = "com.apple.systempreferences";

using WindowNumber = std::uint32_t;

// A window of System Settings as the window list gives it: bounds in global display
// coordinates (origin top left of the primary display, y downwards).
struct ListedWindow {
  WindowNumber number = 0;
  base::Rect bounds{};
  // The on-screen window listed directly in front of this one at its layer, whoever owns it;
  // 0 for none.
  WindowNumber inFront = 0;
  bool operator==(const ListedWindow&) const = default;
};

struct SystemSettingsWindowInfo {
  base::Rect frame{};  // screen coordinates: origin bottom left of the primary screen, y up
  WindowNumber windowNumber = 0;
  // The on-screen window directly in front of the main window at its layer (0 for none): a
  // panel kept above the main window that already stands there needs no ordering.
  WindowNumber windowInFront = 0;
  // true: a sheet or modal window; false: none; absent: no reliable answer.
  std::optional<bool> axHasModalSheet;
  std::set<WindowNumber> layerZeroWindowIDs;
  std::set<WindowNumber> attachedSheetCandidateWindowIDs;
  bool operator==(const SystemSettingsWindowInfo&) const = default;
};

struct SystemSettingsSnapshot {
  std::optional<platform::RunningApplication> application;
  std::optional<SystemSettingsWindowInfo> window;
};

// A screen as the frame conversion needs it: its frame in screen coordinates, its backing
// scale and the bounds of its display in global display coordinates (none when the screen
// names no display).
struct ScreenGeometry {
  base::Rect frame{};
  double backingScale = 1;
  std::optional<base::Rect> displayBounds;
};

// The largest window above 360 × 260; the earlier one in the list wins a tie.
std::optional<std::size_t> mainWindowIndex(const std::vector<ListedWindow>& windows);
// The window's bounds in screen coordinates, through the first screen whose display it touches.
base::Rect toScreenCoordinates(const base::Rect& bounds, const std::vector<ScreenGeometry>& screens);
// The windows other than `main` that lie on it like an attached sheet: horizontally centred,
// their top edge near its top, mostly inside it and clearly smaller.
std::set<WindowNumber> attachedSheetCandidates(const ListedWindow& main, const std::vector<ListedWindow>& windows);

// The accessibility question, asked of one application: none when the process is not trusted
// or the answer is unreliable.
std::optional<bool> accessibilityShowsModalSheet(platform::ProcessId pid);

// One snapshot of System Settings from the platform.
SystemSettingsSnapshot findSystemSettingsWindow();

}  // namespace consentcoach
