#pragma once
// The buttons every frame reports, and the USB Pro Controller's state record that the driver's
// polling thread shares with the main thread.

#include <array>

namespace padbridge {

// Named and ordered as the frame record's button keys.
struct GamepadButtons {
  bool a = false, b = false, x = false, y = false;
  bool lb = false, rb = false, lt = false, rt = false;
  bool view = false, menu = false, xbox = false, ls = false, rs = false;
  bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
  bool operator==(const GamepadButtons&) const = default;
};

// All zero means not connected; the driver always replaces it whole.
struct Switch2UsbState {
  bool connected = false;
  std::array<char, 64> name{};  // zero-terminated; "Pro Controller" while connected
  GamepadButtons buttons;
  double lx = 0, ly = 0, rx = 0, ry = 0;
  bool operator==(const Switch2UsbState&) const = default;
};

}  // namespace padbridge
