#include "apps/desktop/native/statusdock/palette.h"

#include <array>
#include <cstdio>
#include <utility>

namespace statusdock {

const std::string& Palette::remoteControlHex() {
  static const std::string text = [] {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06X", 0xFF9F0Au);
    return std::string(buffer);
  }();
  return text;
}

std::optional<PanelColor> Palette::level(std::string_view level) {
  if (level == "warn") return warn;
  if (level == "error") return error;
  return std::nullopt;
}

const PanelColor& Palette::harness(std::string_view key) {
  if (key == "claude-code") return claude;
  if (key == "pi") return pi;
  return codex;
}

const PanelColor& Palette::named(std::optional<std::string_view> name) {
  static constexpr std::array<std::pair<std::string_view, const PanelColor*>, 10> kNames = {{
      {"ink2", &ink2},
      {"ink3", &ink3},
      {"fill", &fill},
      {"warn", &warn},
      {"error", &error},
      {"claude", &claude},
      {"claude2", &claude2},
      {"claude3", &claude3},
      {"codex", &codex},
      {"pi", &pi},
  }};
  if (name) {
    for (const auto& [text, colour] : kNames) {
      if (*name == text) return *colour;
    }
  }
  return ink;
}

}  // namespace statusdock
