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

const ui::StateKey<std::shared_ptr<std::optional<platform::MonoTime>>> kPulseBegan{"pulseBegan"};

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
    // When the pulse began: kept without a rebuild, as it is read only here.
    const auto began = *c.state(kPulseBegan, std::make_shared<std::optional<platform::MonoTime>>());
    if (!pulses) began->reset();
    else if (!*began) *began = platform::monotonicNow();
    ui::View mark;
    if (const auto picture = AgentIslandVendorMarkImageStore::shared().image(vendor)) {
      mark = ui::image(*picture, {.resizable = true, .contentMode = ui::ContentMode::fit, .isTemplate = true});
    } else {
      mark = fallbackMark(vendor, tint);
    }
    const double side = (vendor == AgentIslandSessionVendor::cc ? 13 : 12) * size / 20;
    // The pulse is played on the mark's layer, so a host showing many running marks is never
    // woken, built or retargeted for their frames; a mark that stops pulsing shows at once at
    // full opacity.
    return ui::withLayerAnimation(mark.frame(side, side).foregroundColor(tint),
                                  pulses ? std::optional(breathingLayer(**began)) : std::nullopt)
        .frame(size, size);
  });
}

}  // namespace notchbar
