#pragma once
// The records the bridge writes: log lines, presence of a controller or of an absent family,
// and input frames, built from a framework controller or from the USB Pro Controller's state.

#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/padbridge/gamepad_state.h"
#include "base/json.h"
#include "platform/game_controllers.h"

namespace padbridge {

// Signatures of a family's last presence record that are not a framework controller's.
inline constexpr std::string_view kAbsentSignature = "absent";
inline constexpr std::string_view kSwitch2UsbSignature = "switch2-usb:Pro Controller";

base::Json logRecord(std::string message);
base::Json absentRecord(std::string_view family);
base::Json switch2UsbPresenceRecord();
inline constexpr std::string_view kSwitch2UsbLogMessage = "controllers: Nintendo/Pro Controller/family=nintendo (switch2-usb)";

// One frame: every button and axis, the triggers' analog values.
struct GamepadFrame {
  GamepadButtons buttons;
  double lx = 0, ly = 0, rx = 0, ry = 0;
  double ltAnalog = 0, rtAnalog = 0;
};
GamepadFrame frameOf(const platform::controllers::ExtendedGamepadInput& input, bool homePressed);
GamepadFrame frameOf(const Switch2UsbState& state);
base::Json frameRecord(std::string_view family, const GamepadFrame& frame);

// "vendor/category/family=family" per controller, joined with "; " ("?" for no vendor name).
std::string controllerSummary(const std::vector<platform::controllers::ControllerInfo>& controllers);

// A framework controller's presence signature: the record's compact sorted-key text.
std::string presenceSignature(const base::Json& record);

}  // namespace padbridge
