#pragma once
// The mascot skins the island knows, and the skin it falls back to.

#include <array>
#include <optional>
#include <string_view>

namespace notchbar {

struct SpriteMascotConfig;  // mascots/sprite_mascot_config.h

inline constexpr std::string_view defaultAgentIslandMascotSkin = "wimbly";

struct AgentIslandMascotCatalog {
  static constexpr std::array<std::string_view, 10> skins{
      "tavik", "quillorn", "wimbly", "movelo", "yuke", "lumigrove", "perol", "dovim", "gavrin", "selvo"};

  // Exact match, letter case included.
  static constexpr bool contains(std::string_view skin) {
    for (auto known : skins) {
      if (known == skin) return true;
    }
    return false;
  }

  // The drawing of a skin drawn from its picture; nothing for "wimbly" and for ids outside the
  // catalogue, which are drawn as the vector mascot. Defined with the sprite mascots.
  static std::optional<SpriteMascotConfig> spriteConfig(std::string_view skin);
};

}  // namespace notchbar
