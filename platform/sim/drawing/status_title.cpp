#include "platform/sim/drawing/status_title.h"

#include "platform/sim/drawing/unhinted_text.h"

#include <pango/pangocairo.h>

#include <mutex>

namespace platform::sim {
namespace {

constexpr double kMenuBarFontSize = 13;

// The title in the menu bar's font, with its attributes.
GObjectPtr<PangoLayout> titleLayout(UnhintedText& text, const app::AttributedTitle& title) {
  const app::TitleAttributes attributes = title.attributes.value_or(app::TitleAttributes{kMenuBarFontSize});
  auto layout = text.layout(title.text, attributes.fontSize);
  const graphics::AttrListPtr list(pango_attr_list_new());
  if (attributes.monospacedDigits) pango_attr_list_insert(list.get(), pango_attr_font_features_new("tnum"));
  if (attributes.baselineOffset != 0) {
    pango_attr_list_insert(list.get(), pango_attr_rise_new(static_cast<int>(attributes.baselineOffset * PANGO_SCALE)));
  }
  pango_layout_set_attributes(layout.get(), list.get());
  return layout;
}

}  // namespace

double statusTitleWidth(const app::AttributedTitle& title) {
  if (title.text.empty()) return 0;
  auto& text = UnhintedText::shared();
  std::lock_guard lock(text.mutex());
  return logicalExtent(titleLayout(text, title).get()).width;
}

void drawStatusTitle(cairo_t* cr, const app::AttributedTitle& title, double x, double height, double scale, bool dark) {
  if (title.text.empty()) return;
  auto& text = UnhintedText::shared();
  std::lock_guard lock(text.mutex());
  const auto layout = titleLayout(text, title);
  const double textHeight = logicalExtent(layout.get()).height;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  const double ink = dark ? 1.0 : 0.0;
  cairo_set_source_rgba(cr, ink, ink, ink, 0.85);
  cairo_move_to(cr, x, (height - textHeight) / 2);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform::sim
