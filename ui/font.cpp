#include "ui/font.h"

namespace ui {

int numericWeight(FontWeight w) { return 100 * (static_cast<int>(w) + 1); }

const char* weightName(FontWeight w) {
  switch (w) {
    case FontWeight::ultraLight: return "ultraLight";
    case FontWeight::thin: return "thin";
    case FontWeight::light: return "light";
    case FontWeight::regular: return "regular";
    case FontWeight::medium: return "medium";
    case FontWeight::semibold: return "semibold";
    case FontWeight::bold: return "bold";
    case FontWeight::heavy: return "heavy";
    case FontWeight::black: return "black";
  }
  return "regular";
}

const char* designName(FontDesign d) {
  switch (d) {
    case FontDesign::standard: return "default";
    case FontDesign::monospaced: return "monospaced";
    case FontDesign::rounded: return "rounded";
    case FontDesign::serif: return "serif";
  }
  return "default";
}

}  // namespace ui
