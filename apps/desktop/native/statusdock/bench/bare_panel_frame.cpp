#include "apps/desktop/native/statusdock/bench/bare_panel_frame.h"

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "apps/desktop/native/statusdock/logos.h"
#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/panel/shapes.h"
#include "testkit/bench/bare_drawing.h"
#include "ui/internal/draw/blur.h"

namespace statusdock::bench {
namespace {

constexpr double kPi = std::numbers::pi;

using testkit::bench::addStop;
using testkit::bench::Font;
using graphics::addRoundedRect;
using testkit::bench::setSourceRgba;

// A stroke kept inside the rounded rectangle's edge.
void strokeInside(cairo_t* cr, double x, double y, double w, double h, double r, double width, std::uint32_t rgba) {
  cairo_save(cr);
  addRoundedRect(cr, x, y, w, h, r);
  cairo_clip_preserve(cr);
  cairo_set_line_width(cr, 2 * width);
  setSourceRgba(cr, rgba);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void appendPath(cairo_t* cr, const ui::Path& path) {
  using Kind = ui::Path::Element::Kind;
  for (const auto& e : path.elements()) {
    switch (e.kind) {
      case Kind::move: cairo_move_to(cr, e.p1.x, e.p1.y); break;
      case Kind::line: cairo_line_to(cr, e.p1.x, e.p1.y); break;
      case Kind::cubic: cairo_curve_to(cr, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y); break;
      case Kind::close: cairo_close_path(cr); break;
    }
  }
}

graphics::GObjectPtr<PangoLayout> layout(PangoContext* context, const char* text, const Font& font, double tracking = 0,
                                 bool tabular = false) {
  return testkit::bench::layoutOf(context, text, font, {.tabularDigits = tabular, .tracking = tracking});
}

void show(cairo_t* cr, PangoLayout* l, double x, double y, std::uint32_t rgba, double alpha = 1) {
  setSourceRgba(cr, rgba, alpha);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, l);
}

// A symbol's outline stroked in round caps, its weight's line width inside a 12-point box.
void clockwiseArrow(cairo_t* cr, double x, double y, double side, double lw) {
  const double bx = x + lw / 2, by = y + lw / 2, s = side - lw;
  cairo_new_path(cr);
  const double cx = bx + 0.5 * s, cy = by + 0.53 * s, r = 0.36 * s;
  cairo_arc(cr, cx, cy, r, -60 * kPi / 180, 250 * kPi / 180);
  cairo_move_to(cr, bx + 0.5 * s, by + 0.05 * s);
  cairo_line_to(cr, bx + 0.7 * s, by + 0.22 * s);
  cairo_line_to(cr, bx + 0.5 * s, by + 0.36 * s);
}

void gear(cairo_t* cr, double x, double y, double side, double lw) {
  const double bx = x + lw / 2, by = y + lw / 2, s = side - lw;
  const double cx = bx + 0.5 * s, cy = by + 0.5 * s;
  cairo_new_path(cr);
  for (int i = 0; i < 32; ++i) {
    const double angle = (i - 0.5) * kPi * 2 / 32;
    const double r = s * ((i % 4 == 0 || i % 4 == 1) ? 0.48 : 0.37);
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    else cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

}  // namespace

struct BarePanelFrame::Kept {
  graphics::GObjectPtr<PangoFontMap> fonts;
  graphics::GObjectPtr<PangoContext> context;
  graphics::GObjectPtr<PangoLayout> age, headline, name, when, open, shortcut;
  graphics::GObjectPtr<PangoLayout> tabUnread, tabOngoing, tabUsage, tasks, today, total, noTasks;
  graphics::GObjectPtr<PangoLayout> monthCaption, monthAmount, expand;
  graphics::SurfacePtr wordmark;
  RsvgHandle* mark = nullptr;

  ~Kept() {
    if (mark) g_object_unref(mark);
  }
};

BarePanelFrame::BarePanelFrame(ui::Size size) : size_(size), kept_(std::make_unique<Kept>()) {
  // The program's number faces and pictures, read once as any program does at start.
  const panel::PanelAssets& assets = panel::PanelAssets::process();
  Kept& k = *kept_;
  // A font map of its own, made after the number faces were added to the font configuration.
  k.fonts.reset(pango_cairo_font_map_new());
  k.context = testkit::bench::kitLikeContext(k.fonts.get());
  k.age = layout(k.context.get(), "Updated just now", {"Inter", PANGO_WEIGHT_NORMAL, 11});
  k.headline = layout(k.context.get(), "All good", {"Inter", PANGO_WEIGHT_SEMIBOLD, 19}, -0.5);
  k.name = layout(k.context.get(), "Alpha", {"Inter", PANGO_WEIGHT_NORMAL, 10.5});
  k.when = layout(k.context.get(), "3d", {"Inter", PANGO_WEIGHT_MEDIUM, 10}, 0, true);
  k.monthCaption = layout(k.context.get(), "monthScopeAll", {"Inter", PANGO_WEIGHT_NORMAL, 10.5});
  k.monthAmount = layout(k.context.get(), "$0.00", {"Barlow Condensed", PANGO_WEIGHT_SEMIBOLD, 22}, 0, true);
  k.expand = layout(k.context.get(), "expand", {"Inter", PANGO_WEIGHT_SEMIBOLD, 11.5});
  k.open = layout(k.context.get(), "Open app", {"Inter", PANGO_WEIGHT_SEMIBOLD, 12});
  k.shortcut = layout(k.context.get(), "\u2318O", {"Inter", PANGO_WEIGHT_MEDIUM, 12});
  k.tabUnread = layout(k.context.get(), "tabUnread", {"Inter", PANGO_WEIGHT_MEDIUM, 12});
  k.tabOngoing = layout(k.context.get(), "tabOngoing", {"Inter", PANGO_WEIGHT_MEDIUM, 12});
  k.tabUsage = layout(k.context.get(), "tabUsage", {"Inter", PANGO_WEIGHT_MEDIUM, 12});
  k.tasks = layout(k.context.get(), "tasks", {"Inter", PANGO_WEIGHT_SEMIBOLD, 12.5}, -0.1);
  k.today = layout(k.context.get(), "today", {"Inter", PANGO_WEIGHT_NORMAL, 11.5}, 0, true);
  k.total = layout(k.context.get(), "$0.00", {"Barlow Condensed", PANGO_WEIGHT_SEMIBOLD, 19}, 0, true);
  k.noTasks = layout(k.context.get(), "noTasksToday", {"Inter", PANGO_WEIGHT_NORMAL, 11.5});
  k.wordmark.reset(cairo_image_surface_create_from_png(panel::PanelAssets::path(assets.dir, "wordmark-light.png").c_str()));
  const std::string svg = Logos::markSvg();
  k.mark = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
}

BarePanelFrame::~BarePanelFrame() = default;

void BarePanelFrame::draw(cairo_t* cr, double scale, panel::Date now) {
  Kept& k = *kept_;
  const double w = size_.width, h = size_.height;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  addRoundedRect(cr, 0, 0, w, h, 20);
  cairo_clip(cr);

  // The panel's material, tint and two glows.
  setSourceRgba(cr, 0xF5F5F7B8);
  cairo_paint(cr);
  setSourceRgba(cr, 0xF8F7F380);
  cairo_paint(cr);
  {
    graphics::PatternPtr warm(cairo_pattern_create_radial(0, 0, 0, 0, 0, 240));
    addStop(warm.get(), 0, 0xEA6B1717);
    addStop(warm.get(), 1, 0x00000000);
    cairo_set_source(cr, warm.get());
    cairo_paint(cr);
    graphics::PatternPtr pale(cairo_pattern_create_radial(w, 0.18 * h, 0, w, 0.18 * h, 220));
    addStop(pale.get(), 0, 0xFFFFFF8C);
    addStop(pale.get(), 1, 0x00000000);
    cairo_set_source(cr, pale.get());
    cairo_paint(cr);
  }

  // Top bar: the wordmark, the age line and the refresh arrow.
  if (k.wordmark && cairo_surface_status(k.wordmark.get()) == CAIRO_STATUS_SUCCESS) {
    cairo_save(cr);
    const double pw = cairo_image_surface_get_width(k.wordmark.get());
    const double ph = cairo_image_surface_get_height(k.wordmark.get());
    cairo_rectangle(cr, 18, 21.5, 49.329, 13);
    cairo_clip(cr);
    cairo_translate(cr, 18, 21.5);
    cairo_scale(cr, 49.329 / pw, 13 / ph);
    cairo_set_source_surface(cr, k.wordmark.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  show(cr, k.age.get(), 75.329, 21.344, 0x26221C6B);
  const double lw = 12 * (0.055 + 0.011 * 4);  // a medium-weight symbol's strokes
  cairo_save(cr);
  cairo_set_line_width(cr, lw);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setSourceRgba(cr, 0x26221C99);
  clockwiseArrow(cr, 288, 22, 12, lw);
  cairo_stroke(cr);
  cairo_restore(cr);

  show(cr, k.headline.get(), 20, 52.5, 0x26221CEB);

  // The tube: its well with an inner shadow, the liquid up to its rippling surface, its rim.
  const double tx = 140, ty = 118.494, tw = 40, th = 82;
  addRoundedRect(cr, tx, ty, tw, th, 13);
  {
    graphics::PatternPtr well(cairo_pattern_create_linear(0, ty, 0, ty + th));
    addStop(well.get(), 0, 0xFFFFFFB3);
    addStop(well.get(), 1, 0xFFFFFF80);
    cairo_set_source(cr, well.get());
  }
  cairo_fill_preserve(cr);
  {
    // The well's complement moved down a point, blurred and seen through the well.
    const double margin = 1.5 * 1.5 + 1 + 2;
    const int pw = static_cast<int>(std::ceil((tw + 2 * margin) * scale));
    const int ph = static_cast<int>(std::ceil((th + 2 * margin) * scale));
    graphics::SurfacePtr shade(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    {
      graphics::CairoPtr sc(cairo_create(shade.get()));
      cairo_scale(sc.get(), scale, scale);
      cairo_translate(sc.get(), margin - tx, margin - ty);
      cairo_rectangle(sc.get(), tx - 2 * margin, ty - 2 * margin, tw + 4 * margin, th + 4 * margin);
      addRoundedRect(sc.get(), tx, ty + 1, tw, th, 13);
      cairo_set_fill_rule(sc.get(), CAIRO_FILL_RULE_EVEN_ODD);
      setSourceRgba(sc.get(), 0x00000014);
      cairo_fill(sc.get());
    }
    cairo_surface_flush(shade.get());
    ui::gaussianBlur(shade.get(), 0.75 * scale);
    cairo_surface_mark_dirty(shade.get());
    cairo_save(cr);
    cairo_clip(cr);
    cairo_translate(cr, tx - margin, ty - margin);
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, shade.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_new_path(cr);
  cairo_save(cr);
  addRoundedRect(cr, tx + 3, ty + 3, tw - 6, th - 6, 10);
  cairo_clip(cr);
  {
    panel::TubeMotion motion;
    motion.rippleFrom = motion.rippleGoal = panel::TubeMotion::kActiveRipple;
    const panel::SurfaceState s = motion.surfaceState(now, 0.5, 0);
    const double liquid = panel::liquidHeight(0.5, th);
    appendPath(cr, panel::liquidSurfacePath({tx + 3, ty + th - 3 - liquid, tw - 6, liquid}, panel::surfacePhase(now, 0),
                                            s.ripple, s.tilt, s.second));
    setSourceRgba(cr, 0x26221C75);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  strokeInside(cr, tx, ty, tw, th, 13, 0.5, 0x26221C24);

  // The source's logo (a template in the ink colour), name and when line.
  if (k.mark) {
    cairo_save(cr);
    cairo_rectangle(cr, 154, 207.494, 12, 12);
    cairo_clip(cr);
    cairo_push_group(cr);
    const RsvgRectangle viewport{154, 207.494, 12, 12};
    rsvg_handle_render_document(k.mark, cr, &viewport, nullptr);
    graphics::PatternPtr coverage(cairo_pop_group(cr));
    setSourceRgba(cr, 0x26221CEB);
    cairo_mask(cr, coverage.get());
    cairo_restore(cr);
  }
  show(cr, k.name.get(), 145.943, 223.494, 0x26221C99);
  show(cr, k.when.get(), 153.576, 240.65, 0x26221C99);

  // The task overview on its usage tab: the three tabs with the chosen one underlined, the
  // caption with the day's total, and the empty list's text.
  show(cr, k.tabUnread.get(), 20, 274.94, 0x26221C6B);
  show(cr, k.tabOngoing.get(), 96.58, 274.94, 0x26221C6B);
  show(cr, k.tabUsage.get(), 179.963, 274.94, 0x26221CEB);
  addRoundedRect(cr, 179.963, 294.701, 12, 1.5, 0.75);
  setSourceRgba(cr, 0x26221C99);
  cairo_fill(cr);
  show(cr, k.tasks.get(), 20, 311.092, 0x26221CEB);
  show(cr, k.today.get(), 60.37, 312.061, 0x26221C6B);
  show(cr, k.total.get(), 260.669, 304.201, 0x26221CEB);
  show(cr, k.noTasks.get(), 20, 339.001, 0x26221C6B);

  // The month card: its tile and border, the caption and amount, the expand label and its
  // arrow; the view holds no usage, so its chart draws nothing.
  addRoundedRect(cr, 12, 364.919, 296, 57.107, 14);
  setSourceRgba(cr, 0xFFFFFF73);
  cairo_fill(cr);
  show(cr, k.monthCaption.get(), 24, 373.919, 0x26221C6B);
  show(cr, k.monthAmount.get(), 24, 386.626, 0x26221CEB);
  show(cr, k.expand.get(), 242.286, 386.514, 0x26221C99);
  {
    const double alw = 8.5 * (0.055 + 0.011 * 5);  // a semibold symbol's strokes
    const double ax = 287.5 + alw / 2, ay = 389.223 + alw / 2, as = 8.5 - alw;
    cairo_save(cr);
    cairo_set_line_width(cr, alw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, ax + 0.2 * as, ay + 0.8 * as);
    cairo_line_to(cr, ax + 0.78 * as, ay + 0.22 * as);
    cairo_move_to(cr, ax + 0.34 * as, ay + 0.2 * as);
    cairo_line_to(cr, ax + 0.8 * as, ay + 0.2 * as);
    cairo_line_to(cr, ax + 0.8 * as, ay + 0.66 * as);
    setSourceRgba(cr, 0x26221C99);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  strokeInside(cr, 12, 364.919, 296, 57.107, 14, 0.5, 0x26221C14);

  // The foot: the open-app pill with its mark and texts, and the settings gear.
  addRoundedRect(cr, 12, 443, 124.178, 30, 15);
  setSourceRgba(cr, 0x1F1E1CFF);
  cairo_fill(cr);
  appendPath(cr, panel::brandPromptPath({24, 452.5, 7, 11}));
  setSourceRgba(cr, 0xF70121FF);
  cairo_fill(cr);
  show(cr, k.open.get(), 37, 450.739, 0xFFFFFFFF);
  show(cr, k.shortcut.get(), 101.088, 450.739, 0xFFFFFFFF, 0.55);
  gear(cr, 290, 452, 12, lw);
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 296, 458, 0.14 * (12 - lw) + lw / 2, 0, 2 * kPi);
  setSourceRgba(cr, 0x26221C99);
  cairo_fill(cr);
  cairo_restore(cr);

  strokeInside(cr, 0, 0, w, h, 20, 0.5, 0xFFFFFFCC);
  cairo_restore(cr);
}

}  // namespace statusdock::bench
