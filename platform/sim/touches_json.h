#pragma once
// Touches and scroll phases as the control channel's `inject` describes them:
// {"type":"gesture","touches":[{"identity":7,"phase":"began","x":0.4,"y":0.6}, ...]} and
// {"type":"scrollWheel","phase":"changed","momentumPhase":"none", ...}.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/touches.h"

namespace platform::sim {

// The built-in trackpad's size in points, for touches that do not say.
inline constexpr double kTrackpadWidth = 160;
inline constexpr double kTrackpadHeight = 115;

std::optional<events::ScrollPhase> scrollPhaseNamed(std::string_view name);
std::optional<std::vector<events::Touch>> touchesFromJson(const base::Json& list, std::string& error);

}  // namespace platform::sim
