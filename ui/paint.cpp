#include "ui/paint.h"

namespace ui {

std::vector<GradientStop> evenStops(const std::vector<Color>& colors) {
  std::vector<GradientStop> stops;
  const auto n = colors.size();
  for (std::size_t i = 0; i < n; ++i) {
    stops.push_back({colors[i], n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1)});
  }
  return stops;
}

Color materialTint(Material m) {
  double alpha = 0.5;
  switch (m) {
    case Material::ultraThin: alpha = 0.38; break;
    case Material::thin: alpha = 0.55; break;
    case Material::regular: alpha = 0.72; break;
    case Material::thick: alpha = 0.86; break;
  }
  return Color(Rgba{0.96, 0.96, 0.97, alpha}, Rgba{0.14, 0.14, 0.16, alpha});
}

}  // namespace ui
