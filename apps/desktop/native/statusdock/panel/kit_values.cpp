#include "apps/desktop/native/statusdock/panel/kit_values.h"

#include <any>
#include <utility>

namespace statusdock::panel {
namespace {
ui::Rgba rgba(const Srgb& c) { return {c.red, c.green, c.blue, c.alpha}; }

struct FontAndColor {
  ui::Font font;
  ui::Color color;
  bool operator==(const FontAndColor&) const = default;
};
}  // namespace

ui::Color color(const PanelColor& c) { return ui::Color(rgba(c.light()), rgba(c.dark())); }

ui::FlexibleFrame maxWidthFrame(double maxWidth, ui::Alignment alignment) {
  ui::FlexibleFrame frame;
  frame.maxWidth = maxWidth;
  frame.alignment = alignment;
  return frame;
}

ui::View inFontAndColor(ui::View content, ui::Font font, ui::Color color) {
  const FontAndColor set{std::move(font), color};
  return content.environmentValue(
      "fontAndColor",
      [set](ui::Environment& e) {
        e.font = set.font;
        e.foreground = set.color;
      },
      std::any(set), ui::equalityOf<FontAndColor>());
}

}  // namespace statusdock::panel
