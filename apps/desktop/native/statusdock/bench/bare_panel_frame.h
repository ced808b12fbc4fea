#pragma once
// The frame LivePanel shows, drawn as a program without the view kit would draw it: straight
// Cairo and Pango calls at the places the panel's layout gives, its texts shaped once and kept,
// its logo and wordmark pictures loaded once, the tube's surface computed for each moment.

#include <cairo.h>

#include <memory>

#include "apps/desktop/native/statusdock/panel/tube_motion.h"
#include "ui/geometry.h"

namespace statusdock::bench {

class BarePanelFrame {
 public:
  explicit BarePanelFrame(ui::Size size);
  ~BarePanelFrame();
  BarePanelFrame(const BarePanelFrame&) = delete;
  BarePanelFrame& operator=(const BarePanelFrame&) = delete;

  void draw(cairo_t* cr, double scale, panel::Date now);

 private:
  struct Kept;
  ui::Size size_;
  std::unique_ptr<Kept> kept_;
};

}  // namespace statusdock::bench
