#include "ui/gallery/bare_panel.h"

#include <cairo.h>
#include <pango/pangocairo.h>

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

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

GObjectPtr<PangoLayout> makeLayout(PangoContext* context, const std::string& text, const char* font, double width) {
  GObjectPtr<PangoLayout> layout(pango_layout_new(context));
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  }
  return layout;
}

// One text, shaped afresh as a program that draws each frame does (or taken from `kept`), its
// top-left corner at (x, y); cut with an ellipsis at `width` points when that is above 0.
double showText(cairo_t* cr, PangoContext* context, BarePanelTexts* kept, const std::string& text, const char* font,
                double x, double y, double width = 0) {
  GObjectPtr<PangoLayout> fresh;
  PangoLayout* layout = kept ? kept->layout(text, font, width) : (fresh = makeLayout(context, text, font, width)).get();
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  return static_cast<double>(w) / PANGO_SCALE;
}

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
  roundedRect(mask, margin, margin, kPanelSize.width, kPanelSize.height, 16);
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
  roundedRect(cr, 0, 0, kPanelSize.width, kPanelSize.height, 16);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.72);
  cairo_fill(cr);
}

}  // namespace

BarePanelTexts::BarePanelTexts()
    : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {}

PangoLayout* BarePanelTexts::layout(const std::string& text, const char* font, double width) {
  GObjectPtr<PangoLayout>& layout = layouts_[{text, font, width}];
  if (!layout) layout = makeLayout(context_.get(), text, font, width);
  return layout.get();
}

void drawBarePanel(cairo_t* cr, double scale, bool shadow, BarePanelTexts* kept) {
  GObjectPtr<PangoContext> fresh;
  if (!kept) fresh.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
  PangoContext* context = fresh.get();
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  backdrop(cr, scale, shadow);

  source(cr, kInk);
  chevron(cr, 12, 13);
  showText(cr, context, kept, "Usage", "Inter Bold 15px", 28, 12);
  source(cr, kInk, 0.7);
  gear(cr, kPanelSize.width - 20, 21, 8);

  cairo_save(cr);
  cairo_rectangle(cr, 0, 42, kPanelSize.width, kPanelSize.height - 42);
  cairo_clip(cr);
  double y = 54;
  for (int i = 0; i < 12; ++i) {
    const Rgb accent = kAccents[i % 5];
    const double x = 12, width = kPanelSize.width - 24, height = 62;
    roundedRect(cr, x, y, width, height, 12);
    source(cr, kTile);
    cairo_fill(cr);
    cairo_arc(cr, x + 25, y + height / 2, 15, 0, 2 * std::numbers::pi);
    source(cr, accent, 0.18);
    cairo_fill(cr);
    source(cr, accent);
    if (i % 2) gear(cr, x + 25, y + height / 2, 7);
    else person(cr, x + 25, y + height / 2, 7);

    const double left = x + 50, right = x + width - 10;
    source(cr, kInk);
    showText(cr, context, kept, "Source " + std::to_string(i + 1), "Inter Semi-Bold 13px", left, y + 10, 160);
    const std::string money = "$" + std::to_string(12 * (i + 1)) + ".40";
    showText(cr, context, kept, money, "Inter 13px", right - 48, y + 10);
    roundedRect(cr, left, y + 31, right - left, 6, 3);
    source(cr, kInk, 0.1);
    cairo_fill(cr);
    roundedRect(cr, left, y + 31, (right - left) * (0.2 + 0.06 * i), 6, 3);
    source(cr, accent);
    cairo_fill(cr);
    source(cr, kInk, 0.6);
    showText(cr, context, kept, "Updated " + std::to_string(i + 2) + " min ago · 3 sessions", "Inter 11px", left,
             y + 42, right - left);
    y += height + 8;
  }
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace ui::gallery
