// The drawing library's entry: the simulated desktop's drawing as the platform library reaches
// it (see drawing.h).

#include "platform/sim/drawing.h"


#include "platform/sim/drawing/compositor.h"
#include "platform/sim/drawing/own_windows.h"
#include "platform/sim/drawing/snapshot.h"
#include "platform/sim/drawing/status_title.h"
#include "platform/sim/drawing/tooltip_look.h"

namespace platform::sim {
namespace {

class DesktopDrawing final : public Drawing {
 public:
  void drawArea(const Scene& scene, const Rect& area, const std::set<std::uint32_t>& excluded,
                PixelSurface& out) const override {
    sim::drawArea(scene, area, excluded, out);
  }
  void drawWindowAlone(const SimWindow& window, bool dark, PixelSurface& out) const override {
    sim::drawWindowAlone(window, dark, out);
  }
  base::Json snapshot(const base::Json& request) const override { return sim::snapshot(request); }
  std::optional<std::string> ownWindowPixels(std::uint32_t number, int width, int height, double scale,
                                             std::chrono::milliseconds wait) const override {
    return sim::ownWindowPixels(number, width, height, scale, wait);
  }
  double statusTitleWidth(const app::AttributedTitle& title) const override { return sim::statusTitleWidth(title); }
  Size tooltipSize(const std::string& text) const override { return sim::tooltipSize(text); }
};

const DesktopDrawing kDrawing;

}  // namespace

extern "C" const Drawing* const platform_sim_drawing = &kDrawing;

}  // namespace platform::sim
