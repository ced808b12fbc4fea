#include "apps/desktop/native/padbridge/records.h"

#include "apps/desktop/native/padbridge/families.h"

namespace padbridge {

base::Json logRecord(std::string message) {
  return {{"kind", "log"}, {"level", "info"}, {"message", std::move(message)}};
}

base::Json absentRecord(std::string_view family) {
  return {{"kind", "presence"}, {"present", false}, {"family", std::string(family)}};
}

base::Json switch2UsbPresenceRecord() {
  return {{"kind", "presence"},     {"present", true},    {"name", "Pro Controller"},
          {"category", "Nintendo Switch 2"}, {"family", "nintendo"}, {"transport", "usb"},
          {"batteryState", "unknown"}};
}

GamepadFrame frameOf(const platform::controllers::ExtendedGamepadInput& in, bool homePressed) {
  GamepadFrame f;
  auto& b = f.buttons;
  b.a = in.buttonA.pressed;
  b.b = in.buttonB.pressed;
  b.x = in.buttonX.pressed;
  b.y = in.buttonY.pressed;
  b.lb = in.leftShoulder.pressed;
  b.rb = in.rightShoulder.pressed;
  b.lt = in.leftTrigger.pressed;
  b.rt = in.rightTrigger.pressed;
  b.view = in.buttonOptions && in.buttonOptions->pressed;
  b.menu = in.buttonMenu.pressed;
  b.xbox = homePressed;
  b.ls = in.leftThumbstickButton && in.leftThumbstickButton->pressed;
  b.rs = in.rightThumbstickButton && in.rightThumbstickButton->pressed;
  b.dpadUp = in.dpadUp.pressed;
  b.dpadDown = in.dpadDown.pressed;
  b.dpadLeft = in.dpadLeft.pressed;
  b.dpadRight = in.dpadRight.pressed;
  // The framework's single-precision values, widened unchanged.
  f.lx = in.leftThumbstick.x;
  f.ly = in.leftThumbstick.y;
  f.rx = in.rightThumbstick.x;
  f.ry = in.rightThumbstick.y;
  f.ltAnalog = in.leftTrigger.value;
  f.rtAnalog = in.rightTrigger.value;
  return f;
}

GamepadFrame frameOf(const Switch2UsbState& state) {
  GamepadFrame f;
  f.buttons = state.buttons;
  f.lx = state.lx;
  f.ly = state.ly;
  f.rx = state.rx;
  f.ry = state.ry;
  f.ltAnalog = state.buttons.lt ? 1.0 : 0.0;
  f.rtAnalog = state.buttons.rt ? 1.0 : 0.0;
  return f;
}

base::Json frameRecord(std::string_view family, const GamepadFrame& f) {
  const auto& b = f.buttons;
  return {{"kind", "frame"},
          {"family", std::string(family)},
          {"buttons",
           {{"a", b.a},         {"b", b.b},           {"x", b.x},           {"y", b.y},        {"lb", b.lb},
            {"rb", b.rb},       {"lt", b.lt},         {"rt", b.rt},         {"view", b.view},  {"menu", b.menu},
            {"xbox", b.xbox},   {"ls", b.ls},         {"rs", b.rs},         {"dpadUp", b.dpadUp},
            {"dpadDown", b.dpadDown}, {"dpadLeft", b.dpadLeft}, {"dpadRight", b.dpadRight}}},
          {"axes", {{"lx", f.lx}, {"ly", f.ly}, {"rx", f.rx}, {"ry", f.ry}}},
          {"ltAnalog", f.ltAnalog},
          {"rtAnalog", f.rtAnalog}};
}

std::string controllerSummary(const std::vector<platform::controllers::ControllerInfo>& controllers) {
  std::string summary;
  for (const auto& info : controllers) {
    if (!summary.empty()) summary += "; ";
    summary += info.vendorName.value_or("?") + "/" + info.productCategory + "/family=" + resolveGamepadFamily(info);
  }
  return summary;
}

std::string presenceSignature(const base::Json& record) {
  // Every value of a presence record can be written; the fallback keeps equal records equal.
  return base::writeJson(record).value_or(record.dump(-1, ' ', false, base::Json::error_handler_t::replace));
}

}  // namespace padbridge
