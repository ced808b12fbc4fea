#include "platform/sim/tooltip_look.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace platform::sim {
namespace {

constexpr double kFontSize = 11;
constexpr double kWrapWidth = 300;  // points of text before a line wraps
constexpr double kInsetX = 6;
constexpr double kInsetY = 3;
constexpr double kCorner = 3;

template <class T>
struct GObjectDeleter {
  void operator()(T* p) const { g_object_unref(p); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct FontOptionsDeleter {
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};

// Unhinted metrics, so that the box measured in points does not depend on the scale it is
// drawn at.
class TooltipShaper {
 public:
  static TooltipShaper& instance() {
    static auto* shaper = new TooltipShaper();
    return *shaper;
  }
  std::mutex& mutex() { return mutex_; }

  GObjectPtr<PangoLayout> layout(const std::string& text) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context_.get()));
    std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), "Inter");
    pango_font_description_set_absolute_size(font.get(), kFontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_width(layout.get(), static_cast<int>(kWrapWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
  }

 private:
  TooltipShaper() : fontMap_(pango_cairo_font_map_new()) {
    context_.reset(pango_font_map_create_context(fontMap_.get()));
    std::unique_ptr<cairo_font_options_t, FontOptionsDeleter> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    pango_cairo_context_set_resolution(context_.get(), 72);
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
  }

  std::mutex mutex_;
  GObjectPtr<PangoFontMap> fontMap_;
  GObjectPtr<PangoContext> context_;
};

base::Size textSize(PangoLayout* layout) {
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

void roundedBox(cairo_t* cr, const base::Rect& r, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.maxX() - radius, r.y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, r.x + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

base::Size tooltipSize(const std::string& text) {
  auto& shaper = TooltipShaper::instance();
  std::lock_guard lock(shaper.mutex());
  const auto layout = shaper.layout(text);
  const base::Size inner = textSize(layout.get());
  return {std::ceil(inner.width) + 2 * kInsetX, std::ceil(inner.height) + 2 * kInsetY};
}

void drawTooltip(cairo_t* cr, const std::string& text, const base::Rect& box, bool dark) {
  auto& shaper = TooltipShaper::instance();
  std::lock_guard lock(shaper.mutex());
  const auto layout = shaper.layout(text);
  cairo_save(cr);
  roundedBox(cr, box.insetBy(0.25, 0.25), kCorner);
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
