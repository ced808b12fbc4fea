#pragma once
// Shapes drawn as views: they take the space offered to them.

#include <optional>

#include "ui/paint.h"
#include "ui/path.h"
#include "ui/shape.h"
#include "ui/view.h"

namespace ui {

// A shadow cast inward from the shape's edge, drawn inside the fill.
struct InnerShadow {
  Color color;
  double radius = 0;
  double x = 0;
  double y = 0;
  friend bool operator==(const InnerShadow&, const InnerShadow&) = default;
};

struct FillStyle {
  FillRule rule = FillRule::nonZero;
  std::optional<InnerShadow> innerShadow;
  friend bool operator==(const FillStyle&, const FillStyle&) = default;
};

View fill(Shape shape, Paint paint, FillStyle style = {});
View stroke(Shape shape, Paint paint, StrokeStyle style = {});
// The stroke kept inside the shape's edge.
View strokeBorder(Shape shape, Paint paint, StrokeStyle style = {});
// A rectangle filled with `paint`, e.g. a colour or material as a view.
View fillRect(Paint paint);

}  // namespace ui
