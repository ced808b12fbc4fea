#pragma once
// Screens as the window system reports them: frames in the screen coordinate space (origin at
// the bottom left of the first screen, y upwards, points), visible frames without the menu bar
// and dock, the top safe-area inset and the auxiliary areas beside a camera housing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/geometry.h"

namespace platform {

using Point = base::Point;
using Rect = base::Rect;
using Size = base::Size;
using base::intersection;

// A value of a screen's device description. The display number lives there and is not always a
// number: it may be missing, a whole number, a fraction or something else entirely (a text).
using DeviceDescriptionValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct Screen {
  // Device-description entry holding the display's platform number.
  DeviceDescriptionValue displayNumber{};
  // Whether the display number names the machine's built-in display.
  bool builtIn = false;
  std::string name{};
  Rect frame{};
  Rect visibleFrame{};
  double backingScale = 1;
  // The top safe-area inset: the height of the band a camera housing makes unusable.
  double safeAreaTop = 0;
  // The unobscured areas to the left and right of the camera housing, when the screen has one.
  std::optional<Rect> auxiliaryTopLeftArea{};
  std::optional<Rect> auxiliaryTopRightArea{};
  // Undocumented values that only some system versions answer: the default frame of the
  // system's centre heads-up display (present on screens with a system island) and the touch
  // capability bits of the display.
  std::optional<Rect> centerHudDefaultFrame{};
  std::optional<std::uint64_t> touchCapabilities{};
  // The display's current mode in pixels (on a Retina display, the frame times the backing
  // scale); none when the mode cannot be read.
  std::optional<Size> modePixels{};
};

// One consistent reading of the screen list.
struct ScreenConfiguration {
  // In the system's order; the first screen holds the origin of the coordinate space.
  std::vector<Screen> screens{};
  // Index into `screens` of the main screen; none when there is no main screen.
  std::optional<std::size_t> mainIndex{};

  const Screen* main() const {
    return mainIndex && *mainIndex < screens.size() ? &screens[*mainIndex] : nullptr;
  }
};

// Reads the screens as they are now.
ScreenConfiguration currentScreens();

}  // namespace platform
