#pragma once
// Values handed down the view tree while it is laid out and drawn. The appearance decides
// which value of a light/dark colour is drawn.

#include "ui/color.h"
#include "ui/font.h"

namespace ui {

struct Environment {
  Appearance appearance = Appearance::light;
  Color foreground = Color::primary();  // text, symbols and template images
  Font font = Font::system(13);          // text without a font of its own
};

}  // namespace ui
