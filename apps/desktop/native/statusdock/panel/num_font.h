#pragma once
// The condensed number face of the panel's figures, shipped as three files in the asset
// directory, with a smaller system font standing in when any of them is missing; and the rule
// that tells a plain figure (set in the number face) from other text.

#include <array>
#include <string>
#include <string_view>

#include "ui/environment.h"
#include "ui/font.h"
#include "ui/view.h"

namespace statusdock::panel {

class NumFont {
 public:
  // PostScript names, and the asset files' names without ".ttf".
  static constexpr std::array<std::string_view, 3> kFaces = {
      "BarlowCondensed-Light", "BarlowCondensed-Medium", "BarlowCondensed-SemiBold"};

  // Registers "<dir>/<face>.ttf" for each face (a file that fails is skipped) and answers
  // whether all three faces can then be found by name. An empty `dir` looks in the working
  // directory.
  static NumFont registerFaces(const std::string& dir);
  // The fallback alone, for a panel drawn without the faces.
  static NumFont unavailable() { return NumFont(false); }

  bool available() const { return available_; }

  // The face for the weight at `size`; without the faces, the system font of that weight at
  // size × 0.8 rounded to whole points.
  ui::Font font(double size, ui::FontWeight weight = ui::FontWeight::semibold) const;

  // At least one ASCII digit, and nothing but digits, "$¥€.,:%+-−", and "kKMB" right after
  // a digit.
  static bool isPureNumber(std::string_view text);

  // `text` in the number face when it is a pure number, else in the system font with
  // monospaced digits.
  ui::View adaptive(const std::string& text, double size, ui::FontWeight weight = ui::FontWeight::semibold,
                    double textSize = 12, ui::FontWeight textWeight = ui::FontWeight::medium) const;

  friend bool operator==(const NumFont&, const NumFont&) = default;

 private:
  explicit NumFont(bool available) : available_(available) {}
  bool available_ = false;
};

// How the panel's views reach the number font; without a value, the fallback.
inline const ui::EnvironmentKey<NumFont> kNumFontKey{"statusdock.numFont", NumFont::unavailable()};

}  // namespace statusdock::panel
