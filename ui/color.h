#pragma once
// sRGB colours with opacity. A colour may carry a second value for the dark appearance; which
// one is drawn is decided at draw time from the appearance the tree is rendered in.

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

enum class Appearance { light, dark };

struct Rgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// "#RRGGBBAA" with each channel rounded to 8 bits.
std::string toHex(const Rgba& c);

class Color {
 public:
  constexpr Color() = default;
  constexpr explicit Color(Rgba light) : light_(light), dark_(light) {}
  constexpr Color(Rgba light, Rgba dark) : light_(light), dark_(dark) {}

  static constexpr Color rgb(double r, double g, double b, double a = 1) { return Color(Rgba{r, g, b, a}); }
  static constexpr Color white(double w, double a = 1) { return rgb(w, w, w, a); }
  // 0xRRGGBB
  static constexpr Color hex(std::uint32_t rgb, double a = 1) {
    return Color::rgb(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a);
  }
  static constexpr Color dynamic(Color light, Color dark) { return Color(light.light_, dark.dark_); }
  static constexpr Color clear() { return rgb(0, 0, 0, 0); }
  static constexpr Color black() { return rgb(0, 0, 0); }
  static constexpr Color whiteColor() { return rgb(1, 1, 1); }
  // The appearance's ordinary text colour.
  static constexpr Color primary() { return Color(Rgba{0, 0, 0, 0.85}, Rgba{1, 1, 1, 0.85}); }

  constexpr Color opacity(double factor) const {
    Color c = *this;
    c.light_.a *= factor;
    c.dark_.a *= factor;
    return c;
  }
  constexpr Rgba resolve(Appearance appearance) const {
    return appearance == Appearance::dark ? dark_ : light_;
  }
  constexpr bool isDynamic() const { return !(light_ == dark_); }
  friend bool operator==(const Color&, const Color&) = default;

 private:
  Rgba light_{};
  Rgba dark_{};
};

}  // namespace ui
