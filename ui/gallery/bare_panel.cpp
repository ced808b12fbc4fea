#include "ui/gallery/bare_panel.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ui/internal/draw/blur.h"
#include "ui/gallery/gallery.h"

namespace ui::gallery {
namespace {

using testkit::bench::capsule;
using testkit::bench::continuousRoundedRect;
using testkit::bench::Font;
using testkit::bench::Rgb;
using testkit::bench::rgb;

constexpr Rgb kInk = rgb(0x1c1c1e);
constexpr Rgb kTile = rgb(0xf2f2f5);
constexpr Rgb kAccents[] = {rgb(0x0a84ff), rgb(0x30d158), rgb(0xff9f0a), rgb(0xff375f), rgb(0xbf5af2)};

void source(cairo_t* cr, Rgb c, double alpha = 1) { testkit::bench::setSource(cr, c, alpha); }

graphics::GObjectPtr<PangoLayout> makeLayout(PangoContext* context, const std::string& text, const Font& font, double width,
                                     bool tabularDigits) {
  return testkit::bench::layoutOf(context, text, font, {.width = width, .tabularDigits = tabularDigits});
}

// One text's Pango layout: shaped afresh, as a program that draws each frame does, or taken
// from `kept`.
class Text {
 public:
  Text(PangoContext* context, BarePanelTexts* kept, const std::string& text, const Font& font, double width = 0,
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
  graphics::GObjectPtr<PangoLayout> fresh_;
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

BarePanelTexts::BarePanelTexts() : context_(testkit::bench::kitLikeContext()) {}

PangoLayout* BarePanelTexts::layout(const std::string& text, const Font& font, double width, bool tabularDigits) {
  graphics::GObjectPtr<PangoLayout>& layout = layouts_[{text, font.family, font.weight, font.pixels, width, tabularDigits}];
  if (!layout) layout = makeLayout(context_.get(), text, font, width, tabularDigits);
  return layout.get();
}

void drawBarePanel(cairo_t* cr, double scale, bool shadow, BarePanelTexts* kept) {
  graphics::GObjectPtr<PangoContext> fresh;
  if (!kept) fresh = testkit::bench::kitLikeContext();
  PangoContext* context = fresh.get();
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  backdrop(cr, scale, shadow);

  source(cr, kInk);
  chevron(cr, 12, 13);
  const Text usage(context, kept, "Usage", {"Inter", PANGO_WEIGHT_BOLD, 15});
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
    const Text title(context, kept, "Source " + std::to_string(i + 1), {"Inter", PANGO_WEIGHT_SEMIBOLD, 13}, 160);
    const Text money(context, kept, "$" + std::to_string(12 * (i + 1)) + ".40", {"Inter", PANGO_WEIGHT_NORMAL, 13}, 0, true);
    const Text updated(context, kept, "Updated " + std::to_string(i + 2) + " min ago · 3 sessions", {"Inter", PANGO_WEIGHT_NORMAL, 11},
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
