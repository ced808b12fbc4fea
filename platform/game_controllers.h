#pragma once
// Game controllers as the system's game-controller framework presents them: the connected
// controllers in the framework's order, what each says about itself (vendor name, product
// category, the kind of its extended gamepad profile, battery), the current values of its
// elements, and notifications of connects, disconnects and element changes.
//
// A controller is an object: the same connected controller is the same object for as long as
// it stays connected; a controller that connects again is a new one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runloop.h"

namespace platform::controllers {

// The kind of a controller's extended gamepad profile (the framework's subclasses).
enum class ExtendedProfileKind { generic, xbox, dualShock };

struct Battery {
  int state = -1;      // 0 discharging, 1 charging, 2 full; anything else unknown
  float level = -1.0f; // 0 to 1 when known
};

struct ControllerInfo {
  std::optional<std::string> vendorName;
  std::string productCategory;
  std::optional<ExtendedProfileKind> extendedGamepad;  // none: no extended gamepad profile
  std::optional<Battery> battery;                      // none: the controller has no battery
};

struct ButtonInput {
  bool pressed = false;
  float value = 0.0f;  // 0 to 1
};

struct StickInput {
  float x = 0.0f;  // -1 to 1
  float y = 0.0f;
};

// The elements of an extended gamepad profile, as they stand. The optional buttons are absent
// from some controllers.
struct ExtendedGamepadInput {
  ButtonInput buttonA, buttonB, buttonX, buttonY;
  ButtonInput leftShoulder, rightShoulder, leftTrigger, rightTrigger;
  ButtonInput buttonMenu;
  std::optional<ButtonInput> buttonOptions;
  std::optional<ButtonInput> leftThumbstickButton, rightThumbstickButton;
  ButtonInput dpadUp, dpadDown, dpadLeft, dpadRight;
  StickInput leftThumbstick, rightThumbstick;
};

// The physical input profile's name of the home button.
inline constexpr std::string_view kInputButtonHome = "Button Home";

class GameController {
 public:
  virtual ~GameController() = default;
  virtual ControllerInfo info() const = 0;
  // The extended gamepad profile's elements; none when the controller has no such profile.
  virtual std::optional<ExtendedGamepadInput> extendedGamepad() const = 0;
  // Whether the physical input profile's button of that name is pressed; none when the
  // controller has no such button.
  virtual std::optional<bool> physicalButtonPressed(std::string_view name) const = 0;
  // Installs the extended gamepad profile's value-changed handler (replacing an earlier one),
  // called on the main queue after any element changes. Without such a profile it is never
  // called.
  virtual void setValueChangedHandler(Block handler) = 0;
};

using ControllerRef = std::shared_ptr<GameController>;

// The connected controllers, in the framework's order.
std::vector<ControllerRef> currentControllers();

// Whether controller input keeps arriving while the process is not the active application.
void setShouldMonitorBackgroundEvents(bool monitor);

// Connect and disconnect notifications, delivered on the main queue until the observation is
// destroyed.
class Observation {
 public:
  virtual ~Observation() = default;
};
std::unique_ptr<Observation> observeConnections(Block onConnect, Block onDisconnect);

}  // namespace platform::controllers
