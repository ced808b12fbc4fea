#pragma once
// Font descriptions. The system face is Inter; the monospaced design is DejaVu Sans Mono; a
// custom font is named by its PostScript name and must have been registered or installed.

#include <string>

namespace ui {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { standard, monospaced, rounded, serif };

struct Font {
  double size = 13;
  FontWeight weight = FontWeight::regular;
  FontDesign design = FontDesign::standard;
  bool italic = false;
  bool monospacedDigits = false;
  std::string postScriptName;  // empty: the system face of `design`

  static Font system(double size, FontWeight weight = FontWeight::regular,
                     FontDesign design = FontDesign::standard) {
    Font f;
    f.size = size;
    f.weight = weight;
    f.design = design;
    return f;
  }
  static Font custom(std::string postScriptName, double size) {
    Font f;
    f.size = size;
    f.postScriptName = std::move(postScriptName);
    return f;
  }
  Font weighted(FontWeight w) const { Font f = *this; f.weight = w; return f; }
  Font withMonospacedDigits() const { Font f = *this; f.monospacedDigits = true; return f; }
  friend bool operator==(const Font&, const Font&) = default;
};

// CSS-style numeric weight: ultraLight 100 … black 900.
int numericWeight(FontWeight w);
const char* weightName(FontWeight w);
const char* designName(FontDesign d);

}  // namespace ui
