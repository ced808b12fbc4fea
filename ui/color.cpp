#include "ui/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

std::string toHex(const Rgba& c) {
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char out[10];
  std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return out;
}

}  // namespace ui
