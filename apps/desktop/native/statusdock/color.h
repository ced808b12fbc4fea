#pragma once
// Panel colours: one fixed sRGB value, or a light/dark pair picked each time the colour is
// drawn from the appearance in effect there. The view kit resolves them at drawing time, so a
// change of the system appearance recolours the panel without rebuilding anything.

#include <cstdint>

namespace statusdock {

// sRGB components and alpha, each 0...1.
struct Srgb {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  constexpr bool operator==(const Srgb&) const = default;
};

// An sRGB colour from 0xRRGGBB; each component is an exact multiple of 1/255.
constexpr Srgb hexColor(std::uint32_t rgb, double alpha = 1.0) {
  return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0,
          static_cast<double>((rgb >> 8) & 0xFF) / 255.0, static_cast<double>(rgb & 0xFF) / 255.0,
          alpha};
}
constexpr Srgb greyColor(double white, double alpha) { return {white, white, white, alpha}; }

// The appearances a view can be drawn under.
enum class Appearance {
  aqua,
  darkAqua,
  vibrantLight,
  vibrantDark,
  highContrastAqua,
  highContrastDarkAqua,
  highContrastVibrantLight,
  highContrastVibrantDark,
  unmatched,  // an appearance that matches neither aqua nor dark aqua
};

// Whether the appearance's best match among dark aqua and aqua (asked in that order) is dark
// aqua. An appearance that matches neither is treated as light.
constexpr bool prefersDark(Appearance appearance) {
  switch (appearance) {
    case Appearance::darkAqua:
    case Appearance::vibrantDark:
    case Appearance::highContrastDarkAqua:
    case Appearance::highContrastVibrantDark:
      return true;
    case Appearance::aqua:
    case Appearance::vibrantLight:
    case Appearance::highContrastAqua:
    case Appearance::highContrastVibrantLight:
    case Appearance::unmatched:
      return false;
  }
  return false;
}

class PanelColor {
 public:
  static constexpr PanelColor fixed(Srgb value) { return PanelColor(value, value, false); }
  static constexpr PanelColor dynamic(Srgb light, Srgb dark) {
    return PanelColor(light, dark, true);
  }

  constexpr Srgb resolve(Appearance appearance) const {
    return dynamic_ && prefersDark(appearance) ? dark_ : light_;
  }
  constexpr bool isDynamic() const { return dynamic_; }
  constexpr Srgb light() const { return light_; }
  constexpr Srgb dark() const { return dark_; }

  constexpr bool operator==(const PanelColor&) const = default;

 private:
  constexpr PanelColor(Srgb light, Srgb dark, bool isDynamic)
      : light_(light), dark_(dark), dynamic_(isDynamic) {}

  Srgb light_;
  Srgb dark_;
  bool dynamic_;
};

}  // namespace statusdock
