#include "apps/desktop/native/statusdock/panel/kit_values.h"

namespace statusdock::panel {
namespace {
ui::Rgba rgba(const Srgb& c) { return {c.red, c.green, c.blue, c.alpha}; }
}  // namespace

ui::Color color(const PanelColor& c) { return ui::Color(rgba(c.light()), rgba(c.dark())); }

ui::FlexibleFrame maxWidthFrame(double maxWidth, ui::Alignment alignment) {
  ui::FlexibleFrame frame;
  frame.maxWidth = maxWidth;
  frame.alignment = alignment;
  return frame;
}

}  // namespace statusdock::panel
