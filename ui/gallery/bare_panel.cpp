#include "ui/gallery/bare_panel.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ui/draw/blur.h"
#include "ui/gallery/gallery.h"

namespace ui::gallery {
namespace {

struct Rgb {
  double r, g, b;
};
constexpr Rgb kInk{0x1c / 255.0, 0x1c / 255.0, 0x1e / 255.0};
constexpr Rgb kTile{0xf2 / 255.0, 0xf2 / 255.0, 0xf5 / 255.0};
constexpr Rgb kAccents[] = {{0x0a / 255.0, 0x84 / 255.0, 1}, {0x30 / 255.0, 0xd1 / 255.0, 0x58 / 255.0},
                            {1, 0x9f / 255.0, 0x0a / 255.0}, {1, 0x37 / 255.0, 0x5f / 255.0},
                            {0xbf / 255.0, 0x5a / 255.0, 0xf2 / 255.0}};

void source(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A rounded rectangle whose corners are continuous, as the kit's panel and cards draw them:
// each corner one cubic that starts bending further from the corner than a circular arc and
// meets the circular arc's midpoint, so both programs fill the same shapes.
void continuousRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double reach = std::min(r * 1.528665, std::min(w, h) / 2);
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

// A capsule: circular ends as wide as the bar is high.
void capsule(cairo_t* cr, double x, double y, double w, double h) {
  const double pi = std::numbers::pi, r = std::min(w, h) / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// A Pango context set up as the kit sets up its own, so both programs shape and draw the same
// glyphs at the same places: unhinted outlines and metrics, grey antialiasing, glyphs at
// fractions of a pixel.
GObjectPtr<PangoContext> makeContext() {
  GObjectPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  return context;
}

GObjectPtr<PangoLayout> makeLayout(PangoContext* context, const std::string& text, const char* font, double width,
                                   bool tabularDigits) {
  GObjectPtr<PangoLayout> layout(pango_layout_new(context));
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  }
  if (tabularDigits) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum=1"));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }
  return layout;
}

// One text's Pango layout: shaped afresh, as a program that draws each frame does, or taken
// from `kept`.
class Text {
 public:
  Text(PangoContext* context, BarePanelTexts* kept, const std::string& text, const char* font, double width = 0,
       bool tabularDigits = false)
      : layout_(kept ? kept->layout(text, font, width, tabularDigits)
                     : (fresh_ = makeLayout(context, text, font, width, tabularDigits)).get()) {
    int w = 0, h = 0;
    pango_layout_get_size(layout_, &w, &h);
    width_ = static_cast<double>(w) / PANGO_SCALE;
    height_ = static_cast<double>(h) / PANGO_SCALE;
  }
  double width() const { return width_; }
  double height() const { return height_; }
  // Draws it with its top-left corner at (x, y).
  void show(cairo_t* cr, double x, double y) const {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_);
  }

 private:
  GObjectPtr<PangoLayout> fresh_;
  PangoLayout* layout_;
  double width_ = 0, height_ = 0;
};

void chevron(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x + 6, y + 2);
  cairo_line_to(cr, x + 1, y + 8);
  cairo_line_to(cr, x + 6, y + 14);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 4;
    cairo_move_to(cr, cx + r * 0.7 * std::cos(a), cy + r * 0.7 * std::sin(a));
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_set_line_width(cr, r * 0.25);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * std::numbers::pi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r * 0.25, 2 * std::numbers::pi, 0);
  cairo_fill(cr);
}

void person(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy - r * 0.35, r * 0.35, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy + r * 0.75, r * 0.7, std::numbers::pi, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void shadowOfBackdrop(cairo_t* cr, double scale) {
  const double sigma = 8 * scale, margin = 3 * 8 + 6 + 1;
  const int w = static_cast<int>(std::ceil((kPanelSize.width + 2 * margin) * scale));
  const int h = static_cast<int>(std::ceil((kPanelSize.height + 2 * margin) * scale));
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* mask = cairo_create(coverage);
  cairo_scale(mask, scale, scale);
  continuousRoundedRect(mask, margin, margin, kPanelSize.width, kPanelSize.height, 16);
  cairo_fill(mask);
  cairo_destroy(mask);
  gaussianBlur(coverage, sigma);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  cairo_mask_surface(cr, coverage, -margin * scale, (6 - margin) * scale);
  cairo_restore(cr);
  cairo_surface_destroy(coverage);
}

// The panel's backdrop, and its shadow: its coverage blurred, in black at 0.3, 6 points down.
void backdrop(cairo_t* cr, double scale, bool shadow) {
  if (shadow) shadowOfBackdrop(cr, scale);
  continuousRoundedRect(cr, 0, 0, kPanelSize.width, kPanelSize.height, 16);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.72);
  cairo_fill(cr);
}

}  // namespace

BarePanelTexts::BarePanelTexts()
    : context_(makeContext()) {}

PangoLayout* BarePanelTexts::layout(const std::string& text, const char* font, double width, bool tabularDigits) {
  GObjectPtr<PangoLayout>& layout = layouts_[{text, font, width, tabularDigits}];
  if (!layout) layout = makeLayout(context_.get(), text, font, width, tabularDigits);
  return layout.get();
}

void drawBarePanel(cairo_t* cr, double scale, bool shadow, BarePanelTexts* kept) {
  GObjectPtr<PangoContext> fresh;
  if (!kept) fresh = makeContext();
  PangoContext* context = fresh.get();
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  backdrop(cr, scale, shadow);

  source(cr, kInk);
  chevron(cr, 12, 13);
  const Text usage(context, kept, "Usage", "Inter Bold 15px");
  usage.show(cr, 29, 12);
  const double headerHeight = 12 + usage.height() + 12;
  source(cr, kInk, 0.7);
  gear(cr, kPanelSize.width - 20, 21, 8);

  // Each card is as tall as its texts make it, so the cards sit where the texts' line heights
  // put them, at fractions of a point as in the kit's layout.
  cairo_save(cr);
  cairo_rectangle(cr, 0, headerHeight, kPanelSize.width, kPanelSize.height - headerHeight);
  cairo_clip(cr);
  double y = headerHeight + 12;
  for (int i = 0; i < 12; ++i) {
    const Rgb accent = kAccents[i % 5];
    const double x = 12, width = kPanelSize.width - 24, left = x + 50, right = x + width - 10;
    const Text title(context, kept, "Source " + std::to_string(i + 1), "Inter Semi-Bold 13px", 160);
    const Text money(context, kept, "$" + std::to_string(12 * (i + 1)) + ".40", "Inter 13px", 0, true);
    const Text updated(context, kept, "Updated " + std::to_string(i + 2) + " min ago · 3 sessions", "Inter 11px",
                       right - left);
    const double height = 10 + std::max(30.0, title.height() + 5 + 6 + 5 + updated.height()) + 10;

    continuousRoundedRect(cr, x, y, width, height, 12);
    source(cr, kTile);
    cairo_fill(cr);
    cairo_arc(cr, x + 25, y + height / 2, 15, 0, 2 * std::numbers::pi);
    source(cr, accent, 0.18);
    cairo_fill(cr);
    source(cr, accent);
    if (i % 2) gear(cr, x + 25, y + height / 2, 7);
    else person(cr, x + 25, y + height / 2, 7);

    source(cr, kInk);
    title.show(cr, left, y + 10);
    money.show(cr, right - money.width(), y + 10);
    const double bar = y + 10 + title.height() + 5;
    capsule(cr, left, bar, right - left, 6);
    source(cr, kInk, 0.1);
    cairo_fill(cr);
    capsule(cr, left, bar, (right - left) * (0.2 + 0.06 * i), 6);
    source(cr, accent);
    cairo_fill(cr);
    source(cr, kInk, 0.6);
    updated.show(cr, left, bar + 6 + 5);
    y += height + 8;
  }
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace ui::gallery
