#include "testkit/bench/bare_drawing.h"

#include <algorithm>
#include <numbers>

namespace testkit::bench {
namespace {

double channel(std::uint32_t rgba, int shift) { return ((rgba >> shift) & 0xff) / 255.0; }

}  // namespace

void setSource(cairo_t* cr, Rgb colour, double alpha) { cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha); }

void setSourceRgba(cairo_t* cr, std::uint32_t rgba, double alpha) {
  cairo_set_source_rgba(cr, channel(rgba, 24), channel(rgba, 16), channel(rgba, 8), channel(rgba, 0) * alpha);
}

void addStop(cairo_pattern_t* pattern, double at, std::uint32_t rgba) {
  cairo_pattern_add_color_stop_rgba(pattern, at, channel(rgba, 24), channel(rgba, 16), channel(rgba, 8),
                                    channel(rgba, 0));
}

void continuousRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  const double half = std::min(w, h) / 2;
  const double r = std::clamp(radius, 0.0, half);
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  const double reach = std::min(r * 1.528665, half);
  // How far each handle lies from the corner point: the curve's midpoint is where a circular
  // corner of the same radius puts it.
  const double inset = (1.0 - (4.0 - 8.0 * (1.0 - std::numbers::sqrt2 / 2) * r / reach) / 3.0) * reach;
  const double x1 = x + w, y1 = y + h;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + reach, y);
  cairo_line_to(cr, x1 - reach, y);
  cairo_curve_to(cr, x1 - inset, y, x1, y + inset, x1, y + reach);
  cairo_line_to(cr, x1, y1 - reach);
  cairo_curve_to(cr, x1, y1 - inset, x1 - inset, y1, x1 - reach, y1);
  cairo_line_to(cr, x + reach, y1);
  cairo_curve_to(cr, x + inset, y1, x, y1 - inset, x, y1 - reach);
  cairo_line_to(cr, x, y + reach);
  cairo_curve_to(cr, x, y + inset, x + inset, y, x + reach, y);
  cairo_close_path(cr);
}

void capsule(cairo_t* cr, double x, double y, double w, double h) { graphics::addRoundedRect(cr, x, y, w, h, std::min(w, h) / 2); }

graphics::GObjectPtr<PangoContext> kitLikeContext(PangoFontMap* fonts) {
  graphics::GObjectPtr<PangoContext> context(pango_font_map_create_context(fonts ? fonts : pango_cairo_font_map_get_default()));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  return context;
}

graphics::GObjectPtr<PangoLayout> layoutOf(PangoContext* context, std::string_view text, const Font& font, const TextOptions& options) {
  graphics::GObjectPtr<PangoLayout> layout(pango_layout_new(context));
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family.c_str());
  pango_font_description_set_weight(description, font.weight);
  pango_font_description_set_absolute_size(description, font.pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  if (options.width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(options.width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  }
  if (options.tabularDigits || options.tracking != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    if (options.tracking != 0)
      pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(options.tracking * PANGO_SCALE)));
    if (options.tabularDigits) pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1"));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }
  return layout;
}

Extent extentOf(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

void showAt(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace testkit::bench
