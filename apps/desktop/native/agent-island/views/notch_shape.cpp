#include "apps/desktop/native/agent-island/views/notch_shape.h"

#include <algorithm>

namespace notchbar {

namespace {

// Handles measured from the shared corner point: the shoulders' at 0.35 of the flare, the lower
// corners' at 0.38 of the radius, a little fuller than a circular quarter arc.
constexpr double kShoulderHandle = 0.35;
constexpr double kCornerHandle = 0.38;

}  // namespace

ui::Path NotchShape::path(const ui::Rect& rect) const {
  const double t = topExtension;
  const double minX = rect.minX();
  const double maxX = rect.maxX();
  const double minY = rect.minY();
  const double bottom = std::max(rect.maxY(), minY + minHeight);
  const double r = std::min({(bottom - minY) / 2, rect.width * 0.25, bottomRadius});

  ui::Path p;
  p.moveTo({minX - t, minY});
  p.lineTo({maxX + t, minY});
  p.curveTo({maxX, minY + t}, {maxX + kShoulderHandle * t, minY}, {maxX, minY + kShoulderHandle * t});
  p.lineTo({maxX, bottom - r});
  p.curveTo({maxX - r, bottom}, {maxX, bottom - kCornerHandle * r}, {maxX - kCornerHandle * r, bottom});
  p.lineTo({minX + r, bottom});
  p.curveTo({minX, bottom - r}, {minX + kCornerHandle * r, bottom}, {minX, bottom - kCornerHandle * r});
  p.lineTo({minX, minY + t});
  p.curveTo({minX - t, minY}, {minX, minY + kShoulderHandle * t}, {minX - kShoulderHandle * t, minY});
  p.closeSubpath();
  return p;
}

std::vector<ui::Rect> NotchShape::interior(const ui::Rect& rect) const {
  const double bottom = std::max(rect.maxY(), rect.minY() + minHeight);
  const double height = bottom - rect.minY();
  const double r = std::min({height / 2, rect.width * 0.25, bottomRadius});
  if (!(rect.width > 0 && height > 0 && r >= 0)) return {};
  // The shoulders flare outside the rectangle's sides and the lower corners stay within r of
  // them, so all the rest of the rectangle down to the bottom is covered.
  return {{rect.minX(), rect.minY(), rect.width, height - r}, {rect.minX() + r, bottom - r, rect.width - 2 * r, r}};
}

ui::Shape NotchShape::shape() const {
  const double least = minHeight;
  return ui::Shape::animatable("NotchShape", {topExtension, bottomRadius},
                               [least](const ui::Rect& rect, const std::vector<double>& data) {
                                 return NotchShape{data[0], data[1], least}.path(rect);
                               })
      .withInterior([least](const ui::Rect& rect, const std::vector<double>& data) {
        return NotchShape{data[0], data[1], least}.interior(rect);
      });
}

}  // namespace notchbar
