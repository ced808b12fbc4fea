#pragma once
// The island's named state colours as the view kit draws them, and the companions' hues.

#include <string_view>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "ui/color.h"

namespace notchbar {

constexpr ui::Color islandColor(RgbColor c) { return ui::Color::rgb(c.red, c.green, c.blue); }

inline constexpr ui::Color agentIslandOrange = islandColor(kAgentIslandOrange);
inline constexpr ui::Color agentIslandBlue = islandColor(kAgentIslandBlue);
inline constexpr ui::Color agentIslandErrorRed = islandColor(kAgentIslandErrorRed);
inline constexpr ui::Color agentIslandUnreadGreen = islandColor(kAgentIslandUnreadGreen);

// The dark, muted fill behind a companion's glyph or photo, by the companion's hue name (exact
// spelling); any other name gives a violet grey.
ui::Color agentIslandCompanionHueColor(std::string_view hue);

}  // namespace notchbar
