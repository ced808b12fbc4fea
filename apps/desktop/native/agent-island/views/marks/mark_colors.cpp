#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"

#include <array>

namespace notchbar {
namespace {

struct Hue {
  std::string_view name;
  int red, green, blue;
};

constexpr std::array<Hue, 8> kHues{{
    {"red", 74, 46, 42},
    {"orange", 74, 53, 39},
    {"amber", 71, 58, 34},
    {"green", 38, 64, 42},
    {"teal", 33, 64, 62},
    {"blue", 38, 52, 73},
    {"pink", 69, 43, 57},
    {"graphite", 60, 60, 58},
}};

constexpr ui::Color bytes(int r, int g, int b) { return ui::Color::rgb(r / 255.0, g / 255.0, b / 255.0); }

}  // namespace

ui::Color agentIslandCompanionHueColor(std::string_view hue) {
  for (const Hue& h : kHues) {
    if (h.name == hue) return bytes(h.red, h.green, h.blue);
  }
  return bytes(50, 43, 72);
}

}  // namespace notchbar
