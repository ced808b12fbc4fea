#pragma once
// What System Settings' windows look like on the simulated screen: its Accessibility page of
// Privacy & Security, with a sidebar, the list of applications allowed to control the computer
// and their switches, and the authentication sheet that may hang on it, light or dark.

#include <cairo.h>

#include "platform/screens.h"

namespace platform::sim {

// Where the list's rows and switches lie in the main window (points from its top left), so
// that scenarios can give a switch's place as a host would measure it.
struct SettingsListGeometry {
  static constexpr double kListTop = 176;
  static constexpr double kRowHeight = 44;
  static constexpr double kSwitchInsetFromRight = 58;  // the switch's middle, from the window's right edge
};

// Draws the main window, `size` points, with its top left at the context's origin.
void drawSettingsWindow(cairo_t* cr, Size size, bool dark);
// Draws the authentication sheet.
void drawSettingsSheet(cairo_t* cr, Size size, bool dark);

}  // namespace platform::sim
