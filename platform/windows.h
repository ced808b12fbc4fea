#pragma once
// The window server's list of windows, front to back. Bounds are in global display
// coordinates: origin at the top left of the first screen, y downwards, points.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/screens.h"

namespace platform {

struct WindowInfo {
  std::uint32_t number = 0;
  std::int32_t ownerPid = 0;
  std::string ownerName{};
  std::string title{};
  // 0 is the layer of normal application windows; panels, menus and the menu bar lie above.
  std::int64_t layer = 0;
  Rect bounds{};
  double alpha = 1;
  bool onScreen = true;
};

struct WindowListOptions {
  bool onScreenOnly = true;
  bool excludeDesktopElements = true;
};

std::vector<WindowInfo> windowList(WindowListOptions options = {});
// The list entry of one window, on screen or not; none when there is no such window.
std::optional<WindowInfo> windowInfo(std::uint32_t number);

// The number of the frontmost on-screen window that contains `screenPoint` (in the screens'
// bottom-left space) among the windows behind `belowWindow` (0: among all of them); 0 when
// there is none, or when `belowWindow` is not on screen.
std::uint32_t windowNumberAtPoint(Point screenPoint, std::uint32_t belowWindow = 0);

// The keys of the window server's standard window levels, numbered as it numbers them.
enum class WindowLevelKey : std::int32_t {
  normal = 4,
  dock = 7,
  mainMenu = 8,
};
// The layer (window level) that windows of that kind sit on.
std::int32_t windowLevelForKey(WindowLevelKey key);

// Converts a rectangle between the window list's top-left space and the screens' bottom-left
// space. Both spaces share the first screen's top edge, so the conversion only needs the
// height of that screen's frame (0 when there is no screen).
Rect topLeftToScreenSpace(const Rect& r, const ScreenConfiguration& screens);
Rect screenSpaceToTopLeft(const Rect& r, const ScreenConfiguration& screens);

}  // namespace platform
