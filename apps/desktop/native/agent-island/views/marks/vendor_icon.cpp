#include "apps/desktop/native/agent-island/views/marks/vendor_icon.h"

#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_marks.h"
#include "ui/component.h"
#include "ui/font.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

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

}  // namespace

ui::View sessionVendorIcon(const AgentIslandSession& session, bool running, bool highlighted, double size) {
  const AgentIslandSessionVendor vendor = agentIslandSessionVendor(session);
  return ui::component("AgentIslandSessionVendorIcon", [vendor, running, highlighted, size](ui::Component& c) {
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
    return mark.frame(side, side)
        .foregroundColor(tint)
        .opacity(pulses && !*breathing ? 0.3 : 1.0)
        .animation(breathingAnimation(pulses), *breathing)
        .frame(size, size);
  });
}

}  // namespace notchbar
