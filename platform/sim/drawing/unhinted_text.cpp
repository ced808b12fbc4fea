#include "platform/sim/drawing/unhinted_text.h"

namespace platform::sim {

UnhintedText& UnhintedText::shared() {
  static auto* text = new UnhintedText();
  return *text;
}

UnhintedText::UnhintedText() : fontMap_(pango_cairo_font_map_new()) {
  context_.reset(pango_font_map_create_context(fontMap_.get()));
  const std::unique_ptr<cairo_font_options_t, graphics::CairoDeleter> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_.get(), options.get());
  pango_cairo_context_set_resolution(context_.get(), 72);
  pango_context_set_round_glyph_positions(context_.get(), FALSE);
}

GObjectPtr<PangoLayout> UnhintedText::layout(std::string_view text, double pointSize) {
  GObjectPtr<PangoLayout> layout(pango_layout_new(context_.get()));
  const graphics::FontDescriptionPtr font(pango_font_description_new());
  pango_font_description_set_family(font.get(), "Inter");
  pango_font_description_set_absolute_size(font.get(), pointSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

TextExtent logicalExtent(PangoLayout* layout) {
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

}  // namespace platform::sim
