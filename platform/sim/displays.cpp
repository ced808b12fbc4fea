// Displays are the screens of the screens facet: a screen whose display number is a whole
// number is the display of that id, online while it is in the list. Its bounds are its frame
// turned into global display coordinates.

#include <cmath>

#include "platform/displays.h"
#include "platform/windows.h"

namespace platform::displays {
namespace {

struct Found {
  Screen screen;
  Rect bounds;
};

std::optional<Found> findDisplay(DisplayId display) {
  const auto config = currentScreens();
  for (const auto& screen : config.screens) {
    const auto* number = std::get_if<std::int64_t>(&screen.displayNumber);
    if (number && *number == static_cast<std::int64_t>(display)) {
      return Found{screen, screenSpaceToTopLeft(screen.frame, config)};
    }
  }
  return std::nullopt;
}

std::size_t wholePoints(double length) { return length > 0 ? static_cast<std::size_t>(std::lround(length)) : 0; }

}  // namespace

bool isOnline(DisplayId display) { return findDisplay(display).has_value(); }

std::size_t pointsWide(DisplayId display) {
  const auto found = findDisplay(display);
  return found ? wholePoints(found->screen.frame.width) : 0;
}

std::size_t pointsHigh(DisplayId display) {
  const auto found = findDisplay(display);
  return found ? wholePoints(found->screen.frame.height) : 0;
}

Rect bounds(DisplayId display) {
  const auto found = findDisplay(display);
  return found ? found->bounds : Rect{};
}

std::optional<DisplayMode> currentMode(DisplayId display) {
  const auto found = findDisplay(display);
  if (!found || !found->screen.modePixels) return std::nullopt;
  return DisplayMode{wholePoints(found->screen.modePixels->width), wholePoints(found->screen.modePixels->height)};
}

}  // namespace platform::displays
