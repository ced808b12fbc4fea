#include "apps/desktop/native/agent-island/views/marks/vendor_icon.h"

#include <memory>
#include <optional>

#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_marks.h"
#include "ui/component.h"
#include "ui/font.h"
#include "ui/image.h"
#include "ui/layer_animation.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace notchbar {
namespace {

// Where the mark's breath stands: when the pulse began while it pulses, else how its end eases
// back to full opacity.
struct Breath {
  std::optional<platform::MonoTime> began;
  std::optional<ui::LayerAnimation> easeBack;

  // The motion on the mark's layer for a build in which it `pulses`.
  std::optional<ui::LayerAnimation> layerFor(bool pulses, bool reduceMotion) {
    const platform::MonoTime now = platform::monotonicNow();
    if (pulses) {
      easeBack.reset();
      if (!began) began = now;
      return breathingLayer(*began);
    }
    if (began) {
      // Stopped now: the mark eases back from where the pulse had taken it, unless the person
      // asked for less motion.
      const double from = breathingLayer(*began).poseAt(now).opacity;
      began.reset();
      if (!reduceMotion) easeBack = breathingEaseBack(now, from);
    }
    return easeBack;
  }
};

const ui::StateKey<std::shared_ptr<Breath>> kBreath{"breath"};

// What stands in for a mark that could not be drawn.
ui::View fallbackMark(AgentIslandSessionVendor vendor, ui::Color tint) {
  if (vendor == AgentIslandSessionVendor::codex) {
    ui::StrokeStyle outline;
    outline.lineWidth = 1.4;
    return ui::stroke(ui::Shape::circle(), tint, outline);
  }
  return ui::text("QJ").font(ui::Font::system(9, ui::FontWeight::bold, ui::FontDesign::rounded));
}

// What the mark shows: a card built again for a new detail or title leaves it as it was.
struct VendorIconInputs {
  AgentIslandSessionVendor vendor;
  bool running;
  bool highlighted;
  double size;
  bool operator==(const VendorIconInputs&) const = default;
};

}  // namespace

ui::View sessionVendorIcon(const AgentIslandSession& session, bool runs, bool highlight, double extent) {
  const VendorIconInputs inputs{agentIslandSessionVendor(session), runs, highlight, extent};
  return ui::component("AgentIslandSessionVendorIcon", inputs, [](ui::Component& c, const VendorIconInputs& in) {
    const auto [vendor, running, highlighted, size] = in;
    const ui::Color tint = running ? agentIslandOrange : highlighted ? agentIslandUnreadGreen : ui::Color::white(1, 0.52);
    const bool pulses = running && marksAnimate(c.environment());
    // Kept without a rebuild, as it is read only here.
    const auto breath = *c.state(kBreath, std::make_shared<Breath>());
    std::optional<ui::LayerAnimation> layer = breath->layerFor(pulses, c.environment().reduceMotion);
    ui::View mark;
    if (const auto picture = AgentIslandVendorMarkImageStore::shared().image(vendor)) {
      mark = ui::image(*picture, {.resizable = true, .contentMode = ui::ContentMode::fit, .isTemplate = true});
    } else {
      mark = fallbackMark(vendor, tint);
    }
    const double side = (vendor == AgentIslandSessionVendor::cc ? 13 : 12) * size / 20;
    // The pulse, and the ease that ends it, are played on the mark's layer, so a host showing
    // many running marks is never woken, built or retargeted for their frames.
    return ui::withLayerAnimation(mark.frame(side, side).foregroundColor(tint), std::move(layer)).frame(size, size);
  });
}

}  // namespace notchbar
