#include "apps/desktop/native/agent-island/views/compact/compact_reminder_view.h"

#include "apps/desktop/native/agent-island/layout/compact_island_metrics.h"
#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/marks/running_mascot_icon.h"
#include "apps/desktop/native/agent-island/views/pill_badge.h"
#include "ui/symbols.h"

namespace notchbar {

namespace {

constexpr double kPlainGap = 7;
constexpr double kPlainInset = 11;

ui::View notice(const CompactReminderView& view) {
  const auto state = mascotAnimationState(view.reminder.phase);
  if (!state) {
    const RgbColor red = kAgentIslandErrorRed;
    return ui::symbol("exclamationmark.triangle")
        .font(ui::Font::system(10, ui::FontWeight::semibold))
        .foregroundColor(ui::Color::rgb(red.red, red.green, red.blue))
        .frame(kCompactIslandStatusIconWidth, kCompactIslandStatusIconWidth);
  }
  return runningMascotIcon(view.mascotSkin, *state, kCompactIslandStatusIconWidth, view.runningMascotNamespace);
}

}  // namespace

ui::View compactReminderView(const CompactReminderView& view) {
  const AgentIslandLayout& layout = view.layout;
  if (layout.hasHardwareNotch) {
    const NotchSide side = notchSide(layout, 0);
    return ui::hStack({notice(view)
                           .padding(ui::EdgeInsets{0, side.leadingInset, 0, 0})
                           .frame(side.sideWidth, std::nullopt, ui::Alignment::leading())
                           .clipped(),
                       ui::spacer(layout.notchWidth),
                       pillBadge(view.pillSnapshot, true)
                           .padding(ui::EdgeInsets{0, 0, 0, side.trailingInset})
                           .frame(side.sideWidth, std::nullopt, ui::Alignment::trailing())
                           .clipped()},
                      ui::VerticalAlignment::center(), 0);
  }
  return ui::hStack({notice(view).layoutPriority(1), ui::spacer(0), pillBadge(view.pillSnapshot, true).fixedSize()},
                    ui::VerticalAlignment::center(), kPlainGap)
      .padding(ui::EdgeInsets::horizontal(kPlainInset));
}

}  // namespace notchbar
