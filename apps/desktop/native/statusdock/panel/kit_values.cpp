#include "apps/desktop/native/statusdock/panel/kit_values.h"

namespace statusdock::panel {
namespace {
ui::Rgba rgba(const Srgb& c) { return {c.red, c.green, c.blue, c.alpha}; }
}  // namespace

ui::Color color(const PanelColor& c) { return ui::Color(rgba(c.light()), rgba(c.dark())); }

ui::Animation animation(const Animation& a) {
  switch (a.kind) {
    case Animation::Kind::timingCurve:
      return ui::Animation::timingCurve(a.x1, a.y1, a.x2, a.y2, a.duration);
    case Animation::Kind::easeOut:
      return ui::Animation::easeOut(a.duration);
    case Animation::Kind::spring:
      return ui::Animation::spring(a.response, a.dampingFraction);
  }
  return ui::Animation::easeOut(a.duration);
}

ui::FlexibleFrame maxWidthFrame(double maxWidth, ui::Alignment alignment) {
  ui::FlexibleFrame frame;
  frame.maxWidth = maxWidth;
  frame.alignment = alignment;
  return frame;
}

}  // namespace statusdock::panel
