#pragma once
// What a shape is filled or stroked with: a colour, a gradient laid out in the unit square of
// the shape's frame, or a translucent material.

#include <variant>
#include <vector>

#include "ui/color.h"
#include "ui/geometry.h"

namespace ui {

struct GradientStop {
  Color color;
  double location = 0;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
  std::vector<GradientStop> stops;
  UnitPoint startPoint = UnitPoint::top();
  UnitPoint endPoint = UnitPoint::bottom();
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// Radii are in points, like the framework this kit stands in for.
struct RadialGradient {
  std::vector<GradientStop> stops;
  UnitPoint center = UnitPoint::center();
  double startRadius = 0;
  double endRadius = 50;
  friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

// Evenly spaced stops from a list of colours.
std::vector<GradientStop> evenStops(const std::vector<Color>& colors);

// The system's blurred-backdrop materials, drawn here as a translucent tint of the appearance;
// thicker materials hide more of what is behind them.
enum class Material { ultraThin, thin, regular, thick };
Color materialTint(Material m);

using Paint = std::variant<Color, LinearGradient, RadialGradient, Material>;

}  // namespace ui
