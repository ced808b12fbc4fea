#pragma once
// A view host on virtual time with the pointer moves and clicks that the panel tests make on
// views found by their accessibility label, and the pixels of what a host draws.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"

namespace statusdock::panel::testing {

// What `draw` paints through the context it is given at `scale` onto a clear surface of `size`
// points: its pixels, row after row.
template <class Draw>
std::vector<std::uint32_t> drawnPixels(ui::Size size, double scale, Draw draw) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                                          static_cast<int>(size.height * scale)));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    draw(cr.get());
  }
  return ui::pixelsOf(surface.get());
}

// The frame `host` draws at `scale`, with what it keeps from the frames before.
inline std::vector<std::uint32_t> drawnPixels(const ui::ViewHost& host, double scale) {
  return drawnPixels(host.size(), scale, [&host, scale](cairo_t* cr) { host.draw(cr, scale); });
}

class PanelHostTest : public ui::testing::HostTest {
 protected:
  ui::Point centreOf(const std::string& label) const {
    const ui::Rect r = frame(label);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void moveTo(ui::Point p) { host().pointer({ui::PointerPhase::moved, p}); }
  void hover(const std::string& label) { moveTo(centreOf(label)); }
  void press(const std::string& label) { host().pointer({ui::PointerPhase::down, centreOf(label)}); }
  void release(const std::string& label) { host().pointer({ui::PointerPhase::up, centreOf(label)}); }
  void click(const std::string& label) {
    const ui::Point p = centreOf(label);
    host().pointer({ui::PointerPhase::down, p});
    host().pointer({ui::PointerPhase::up, p});
    settle();
  }
  static std::vector<base::Json> shapesNamed(const base::Json& root, const std::string& name) {
    return ui::testing::findAll(root, [&](const base::Json& n) { return n.value("shape", "") == name; });
  }
};

}  // namespace statusdock::panel::testing
