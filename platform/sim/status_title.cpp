#include "platform/sim/status_title.h"

#include <pango/pangocairo.h>

#include <memory>
#include <mutex>

namespace platform::sim {
namespace {

constexpr double kMenuBarFontSize = 13;

template <class T>
struct GObjectDeleter {
  void operator()(T* p) const { g_object_unref(p); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct AttrListDeleter {
  void operator()(PangoAttrList* p) const { pango_attr_list_unref(p); }
};
struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct FontOptionsDeleter {
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};

// Unhinted metrics, so that a width in points does not depend on the scale it is drawn at.
class TitleShaper {
 public:
  static TitleShaper& instance() {
    static TitleShaper shaper;
    return shaper;
  }
  std::mutex& mutex() { return mutex_; }

  GObjectPtr<PangoLayout> layout(const app::AttributedTitle& title) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context_.get()));
    const app::TitleAttributes attributes = title.attributes.value_or(app::TitleAttributes{kMenuBarFontSize});
    std::unique_ptr<PangoFontDescription, FontDescriptionDeleter> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), "Inter");
    pango_font_description_set_absolute_size(font.get(), attributes.fontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    std::unique_ptr<PangoAttrList, AttrListDeleter> list(pango_attr_list_new());
    if (attributes.monospacedDigits) pango_attr_list_insert(list.get(), pango_attr_font_features_new("tnum"));
    if (attributes.baselineOffset != 0) {
      pango_attr_list_insert(list.get(), pango_attr_rise_new(static_cast<int>(attributes.baselineOffset * PANGO_SCALE)));
    }
    pango_layout_set_attributes(layout.get(), list.get());
    pango_layout_set_text(layout.get(), title.text.data(), static_cast<int>(title.text.size()));
    return layout;
  }

 private:
  TitleShaper() : fontMap_(pango_cairo_font_map_new()) {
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

}  // namespace

double statusTitleWidth(const app::AttributedTitle& title) {
  if (title.text.empty()) return 0;
  auto& shaper = TitleShaper::instance();
  std::lock_guard lock(shaper.mutex());
  const auto layout = shaper.layout(title);
  PangoRectangle logical{};
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

void drawStatusTitle(cairo_t* cr, const app::AttributedTitle& title, double x, double height, double scale, bool dark) {
  if (title.text.empty()) return;
  auto& shaper = TitleShaper::instance();
  std::lock_guard lock(shaper.mutex());
  const auto layout = shaper.layout(title);
  PangoRectangle logical{};
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  const double ink = dark ? 1.0 : 0.0;
  cairo_set_source_rgba(cr, ink, ink, ink, 0.85);
  cairo_move_to(cr, x, (height - textHeight) / 2);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform::sim
