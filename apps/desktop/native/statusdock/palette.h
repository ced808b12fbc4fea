#pragma once
// The panel's colours, built once and shared, and the lookups that turn host texts (levels,
// harness keys, colour names) into them.

#include <optional>
#include <string>
#include <string_view>

#include "apps/desktop/native/statusdock/color.h"

namespace statusdock {

namespace palette_detail {
inline constexpr Srgb kNeutralLight = hexColor(0x26221C);
inline constexpr Srgb kNeutralDark = hexColor(0xF2EFE9);

constexpr Srgb withAlpha(Srgb c, double alpha) { return {c.red, c.green, c.blue, alpha}; }
constexpr PanelColor neutral(double lightAlpha, double darkAlpha) {
  return PanelColor::dynamic(withAlpha(kNeutralLight, lightAlpha),
                             withAlpha(kNeutralDark, darkAlpha));
}
}  // namespace palette_detail

struct Palette {
  static constexpr PanelColor dynamic(Srgb light, Srgb dark) {
    return PanelColor::dynamic(light, dark);
  }
  // The warm-grey family of ink, lines, fills and liquid.
  static constexpr PanelColor neutral(double lightAlpha, double darkAlpha) {
    return palette_detail::neutral(lightAlpha, darkAlpha);
  }

  static constexpr PanelColor ink = palette_detail::neutral(0.92, 0.94);
  static constexpr PanelColor ink2 = palette_detail::neutral(0.60, 0.62);
  static constexpr PanelColor ink3 = palette_detail::neutral(0.42, 0.42);
  static constexpr PanelColor ink4 = palette_detail::neutral(0.14, 0.13);
  static constexpr PanelColor ink5 = palette_detail::neutral(0.05, 0.05);
  static constexpr PanelColor line = palette_detail::neutral(0.08, 0.07);
  static constexpr PanelColor tile =
      PanelColor::dynamic(greyColor(1.0, 0.45), hexColor(0xF2EFE9, 0.05));
  static constexpr PanelColor edge =
      PanelColor::dynamic(greyColor(1.0, 0.80), hexColor(0xF2EFE9, 0.09));
  static constexpr PanelColor cta = PanelColor::dynamic(hexColor(0x1F1E1C), hexColor(0xF2EFE9));
  static constexpr PanelColor liquid = palette_detail::neutral(0.46, 0.72);
  static constexpr PanelColor fill = palette_detail::neutral(0.42, 0.80);
  static constexpr PanelColor onInk = PanelColor::dynamic(hexColor(0xFFFFFF), hexColor(0x0E0E0D));
  static constexpr PanelColor panelTint =
      PanelColor::dynamic(hexColor(0xF8F7F3, 0.50), hexColor(0x1A1918, 0.54));
  static constexpr PanelColor panelGlow =
      PanelColor::dynamic(hexColor(0xEA6B17, 0.09), hexColor(0xEA6B17, 0.12));
  static constexpr PanelColor panelGlow2 =
      PanelColor::dynamic(greyColor(1.0, 0.55), hexColor(0xFFF4E4, 0.04));
  static constexpr PanelColor wellTop =
      PanelColor::dynamic(greyColor(1.0, 0.70), hexColor(0xF2EFE9, 0.07));
  static constexpr PanelColor wellBottom =
      PanelColor::dynamic(greyColor(1.0, 0.50), hexColor(0xF2EFE9, 0.025));
  static constexpr PanelColor wellShade =
      PanelColor::dynamic(greyColor(0.0, 0.08), greyColor(0.0, 0.50));
  static constexpr PanelColor brand = PanelColor::fixed(hexColor(0xF70121));
  static constexpr PanelColor warn = PanelColor::fixed(hexColor(0xF3A115));
  static constexpr PanelColor remoteControl = PanelColor::fixed(hexColor(0xFF9F0A));
  static constexpr PanelColor error = PanelColor::fixed(hexColor(0xEF4444));
  static constexpr PanelColor focus = PanelColor::fixed(hexColor(0x417CDD));
  static constexpr PanelColor claude = PanelColor::fixed(hexColor(0xD97757));
  static constexpr PanelColor claude2 = PanelColor::fixed(hexColor(0xE8A184));
  static constexpr PanelColor claude3 = PanelColor::fixed(hexColor(0xF2C9B6));
  static constexpr PanelColor codex = PanelColor::fixed(hexColor(0x7A9DFF));
  static constexpr PanelColor pi = PanelColor::dynamic(hexColor(0x14B8A6), hexColor(0x2DD4BF));

  // "#FF9F0A": the remote-control colour as text, for the status icon's SVG.
  static const std::string& remoteControlHex();

  // `warn` for exactly "warn", `error` for exactly "error", none otherwise.
  static std::optional<PanelColor> level(std::string_view level);
  // `claude` for "claude-code", `pi` for "pi", `codex` for every other key.
  static const PanelColor& harness(std::string_view key);
  // The colour a host colour name stands for; `ink` for no name or an unknown one.
  static const PanelColor& named(std::optional<std::string_view> name);
};

}  // namespace statusdock
