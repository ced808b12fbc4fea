#pragma once
// The panel scene (gallery.h) drawn the way a program without the kit would: Cairo paths and
// Pango layouts at hand-worked positions, the same texts, shapes and shadow. The benchmark
// compares the kit against it.

#include <map>
#include <string>
#include <tuple>

#include "testkit/bench/bare_drawing.h"

namespace ui::gallery {

// The Pango layouts of the panel's texts as a program keeps them when it draws the same texts
// again: made in the first frame, shown in the later ones.
class BarePanelTexts {
 public:
  BarePanelTexts();
  // The layout of `text` in `font`, cut at `width` points when it is above 0, its digits all one
  // width when `tabularDigits`.
  PangoLayout* layout(const std::string& text, const testkit::bench::Font& font, double width, bool tabularDigits);

 private:
  graphics::GObjectPtr<PangoContext> context_;
  std::map<std::tuple<std::string, std::string, int, double, double, bool>, graphics::GObjectPtr<PangoLayout>> layouts_;
};

// Draws onto `cr` (user space in device pixels) at `scale` pixels per point; the backdrop casts
// its shadow unless `shadow` is false. Each text is shaped afresh, unless `kept` holds its layout.
void drawBarePanel(cairo_t* cr, double scale, bool shadow = true, BarePanelTexts* kept = nullptr);

}  // namespace ui::gallery
