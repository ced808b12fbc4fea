#include "apps/desktop/native/agent-island/views/marks/vendor_icon.h"

#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_marks.h"
#include "ui/component.h"
#include "ui/font.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/transition.h"

namespace notchbar {
namespace {

const ui::StateKey<bool> kIsBreathing{"isBreathing"};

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
    const bool animationsActive = marksAnimate(c.environment());
    const ui::State<bool> breathing = c.state(kIsBreathing, false);
    c.onAppear([breathing, running, animationsActive] {
      if (running && animationsActive) breathing.set(true);
    });
    c.onChange<bool>("animationsActive", animationsActive,
                     [breathing, running](const bool&, const bool& now) { breathing.set(now && running); });
    c.onChange<bool>("running", running,
                     [breathing, animationsActive](const bool&, const bool& now) { breathing.set(now && animationsActive); });

    const ui::Color tint = running ? agentIslandOrange : highlighted ? agentIslandUnreadGreen : ui::Color::white(1, 0.52);
    const bool pulses = running && animationsActive;
    ui::View mark;
    if (const auto picture = AgentIslandVendorMarkImageStore::shared().image(vendor)) {
      mark = ui::image(*picture, {.resizable = true, .contentMode = ui::ContentMode::fit, .isTemplate = true});
    } else {
      mark = fallbackMark(vendor, tint);
    }
    const double side = (vendor == AgentIslandSessionVendor::cc ? 13 : 12) * size / 20;
    // A pulse that ends rests at full opacity, the very value its bright end had: the host
    // would carry the endless pulse on toward it, so the resting mark is a view of its own.
    return mark.frame(side, side)
        .foregroundColor(tint)
        .opacity(pulses && !*breathing ? 0.3 : 1.0)
        .animation(breathingAnimation(pulses), *breathing)
        .transition(ui::Transition::identity())
        .id(pulses ? "pulsing" : "resting")
        .frame(size, size);
  });
}

}  // namespace notchbar
