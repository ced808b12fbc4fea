#pragma once
// A small set of named symbol images of our own drawing ("checkmark", "xmark",
// "chevron.right", "gearshape", …). A symbol is as tall as the environment's font size, its
// strokes as heavy as the font's weight, and it is drawn in the foreground colour.

#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

View symbol(std::string name);
bool isKnownSymbol(const std::string& name);
std::vector<std::string> knownSymbols();

}  // namespace ui
