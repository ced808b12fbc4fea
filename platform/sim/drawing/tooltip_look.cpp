#include "platform/sim/drawing/tooltip_look.h"

#include "graphics/paths.h"
#include "platform/sim/drawing/unhinted_text.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <mutex>

namespace platform::sim {
namespace {

constexpr double kFontSize = 11;
constexpr double kWrapWidth = 300;  // points of text before a line wraps
constexpr double kInsetX = 6;
constexpr double kInsetY = 3;
constexpr double kCorner = 3;

// The tooltip's text, wrapped at its width.
GObjectPtr<PangoLayout> tooltipLayout(UnhintedText& shared, const std::string& text) {
  auto layout = shared.layout(text, kFontSize);
  pango_layout_set_width(layout.get(), static_cast<int>(kWrapWidth * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  return layout;
}

}  // namespace

base::Size tooltipSize(const std::string& text) {
  auto& shared = UnhintedText::shared();
  std::lock_guard lock(shared.mutex());
  const TextExtent inner = logicalExtent(tooltipLayout(shared, text).get());
  return {std::ceil(inner.width) + 2 * kInsetX, std::ceil(inner.height) + 2 * kInsetY};
}

void drawTooltip(cairo_t* cr, const std::string& text, const base::Rect& box, bool dark) {
  auto& shared = UnhintedText::shared();
  std::lock_guard lock(shared.mutex());
  const auto layout = tooltipLayout(shared, text);
  cairo_save(cr);
  const base::Rect edge = box.insetBy(0.25, 0.25);
  graphics::addRoundedRect(cr, edge.x, edge.y, edge.width, edge.height, kCorner);
  if (dark) {
    cairo_set_source_rgba(cr, 0.17, 0.17, 0.18, 0.97);
  } else {
    cairo_set_source_rgba(cr, 0.97, 0.97, 0.96, 0.97);
  }
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.5);
  cairo_set_source_rgba(cr, dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.25);
  cairo_stroke(cr);
  const double ink = dark ? 0.95 : 0.1;
  cairo_set_source_rgba(cr, ink, ink, ink, 1);
  cairo_move_to(cr, box.x + kInsetX, box.y + kInsetY);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform::sim
