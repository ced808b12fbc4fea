#pragma once
// What the bridge calls a controller: its family, its transport, its battery words, whether its
// home button is held, and the presence record of a framework controller. No state is kept
// between calls.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/game_controllers.h"
#include "platform/hid.h"

namespace padbridge {

// Every refresh handles the families in this order; no other family exists.
inline constexpr std::array<std::string_view, 4> kGamepadFamilies = {"xbox", "playstation", "nintendo", "generic"};

// USB vendor identifiers of Microsoft, Sony and Nintendo.
inline constexpr std::array<std::int64_t, 3> kTransportVendorIds = {0x045E, 0x054C, 0x057E};

bool isSupportedGamepad(const platform::controllers::ControllerInfo& info);
std::string resolveGamepadFamily(const platform::controllers::ControllerInfo& info);
bool homePressed(const platform::controllers::GameController& controller);
std::string batteryStateName(int state);

// Lower-case words of three characters or more, without the stop words.
std::set<std::string> transportMatchTokens(const std::vector<std::optional<std::string>>& texts);
// "usb" or "bluetooth" from a device's transport property; none for anything else.
std::optional<std::string> hidTransportName(const std::optional<base::Json>& transportProperty);
// The one transport among the devices whose names share a word with the controller's;
// "unknown" for none or for both.
std::string transportAmong(const std::set<std::string>& controllerTokens,
                           const std::vector<platform::hid::DeviceRef>& devices);
// Looks the controller up among the HID devices of the three vendors.
std::string controllerTransport(const platform::controllers::ControllerInfo& info);

// The presence record of a framework controller with its transport already known.
base::Json presenceRecord(const platform::controllers::ControllerInfo& info, const std::string& transport);
base::Json presencePayload(const platform::controllers::GameController& controller);

}  // namespace padbridge
