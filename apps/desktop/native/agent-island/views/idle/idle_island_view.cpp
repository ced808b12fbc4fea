#include "apps/desktop/native/agent-island/views/idle/idle_island_view.h"

#include <optional>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/layout/quota_selection.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_controls.h"
#include "apps/desktop/native/agent-island/views/idle/idle_create_conversation_row.h"
#include "apps/desktop/native/agent-island/views/idle/idle_island_metrics.h"
#include "apps/desktop/native/agent-island/views/quota/quota_row.h"
#include "ui/component.h"
#include "ui/filling_frame.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

constexpr double kPadding = kExpandedIslandCardHorizontalPadding;

class IdleIslandBody {
 public:
  explicit IdleIslandBody(const IdleIslandView& view) : view_(view) {}

  ui::View build() const {
    std::vector<ui::View> layers{idleContent()};
    if (view_.layout.expanded) {
      layers.push_back(createEntry());
      layers.push_back(toolbarLine());
    }
    return ui::zStack(std::move(layers), ui::Alignment::top());
  }

 private:
  const AgentIslandLayout& layout() const { return view_.layout; }

  // The idle mascot, then the quota chips when some fit in `quotaWidth`, else the app's name.
  ui::View idleMark(double textOpacity, std::optional<double> quotaWidth) const {
    ui::View mascot = agentIslandMascotView(view_.mascotSkin, AgentIslandMascotAnimationState::idle, kIdleMascotSize)
                          .frame(kIdleMascotSize, kIdleMascotSize);
    ui::View after;
    if (quotaWidth && !AgentIslandQuotaRow::selection(view_.quota, *quotaWidth).items.empty()) {
      after = quotaRow(view_.quota, *quotaWidth, AgentIslandQuotaLogos::shared());
    } else {
      ui::TextStyle oneLine;
      oneLine.lineLimit = 1;
      const ui::Font font = ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced);
      // Never squeezed: the name keeps its natural width, and what does not fit is clipped.
      after = ui::text({ui::TextRun{view_.strings.displayAppName(), font, std::nullopt}}, oneLine)
                  .foregroundColor(ui::Color::white(1, 0.24))
                  .opacity(textOpacity)
                  .fixedSize(true, false);
    }
    return ui::hStack({std::move(mascot), std::move(after)}, ui::VerticalAlignment::center(), kIdleMarkSpacing);
  }

  // Placed in the menu-bar band when expanded; in the middle of the collapsed island.
  ui::View placed(ui::View content) const {
    if (!layout().expanded) return content.frame(ui::fillingFrame(ui::Alignment::center()));
    return content.frame(std::nullopt, layout().menuBarZoneHeight).frame(ui::fillingFrame(ui::Alignment::top()));
  }

  ui::View idleContent() const {
    if (layout().hasHardwareNotch) return hardwareNotchContent();
    if (layout().expanded && !view_.quota.empty()) {
      const IdleExpandedMark mark = idleExpandedMark(layout().width, view_.quota);
      return placed(idleMark(1, mark.quotaWidth).offset(mark.dx, 0));
    }
    return placed(idleMark(1, layout().width - kCompactIdleQuotaChrome));
  }

  // Collapsed, the name left of the notch and the chips right of it; expanded, the right wing
  // stays empty and the chips, when some fit, take the name's place on the left.
  ui::View hardwareNotchContent() const {
    if (layout().hardwareNotchHidden()) return ui::fillRect(ui::Color::clear());
    const IdleNotchWings wings = idleNotchWings(layout(), view_.quota);
    const bool showQuota = !layout().expanded && !view_.quota.empty();
    ui::View left = idleMark(wings.textOpacity, showQuota ? std::nullopt : std::optional(wings.side - kIdleMarkLead))
                        .frame(wings.side, std::nullopt, ui::Alignment::leading())
                        .clipped();
    ui::View right = showQuota ? quotaRow(view_.quota, wings.side - wings.quotaInset, AgentIslandQuotaLogos::shared())
                                     .padding(ui::EdgeInsets{0, 0, 0, wings.quotaInset})
                               : ui::fillRect(ui::Color::clear());
    return placed(ui::hStack({std::move(left), ui::spacer(layout().notchWidth),
                              std::move(right).frame(wings.side, std::nullopt, ui::Alignment::trailing()).clipped()},
                             ui::VerticalAlignment::center(), 0));
  }

  ui::View createEntry() const {
    EventSink sink = view_.eventSink;
    ui::View row = idleCreateConversationRow({view_.strings, [sink] {
                                                if (sink) sink(base::Json{{"type", "new-message"}});
                                              }});
    return ui::vStack({ui::fillRect(ui::Color::clear()).frame(std::nullopt, layout().menuBarZoneHeight + 7),
                       std::move(row).padding(ui::EdgeInsets::horizontal(kPadding)), ui::spacer(0)},
                      ui::HorizontalAlignment::center(), 0)
        .frame(ui::fillingFrame(ui::Alignment::top()));
  }

  // The toolbar at the top right, level with the idle mark.
  ui::View toolbarLine() const {
    return ui::hStack({ui::spacer(0), expandedIslandToolbarControls({view_.strings, view_.soundEnabled, view_.eventSink})})
        .padding(ui::EdgeInsets::horizontal(kPadding))
        .frame(std::nullopt, layout().menuBarZoneHeight)
        .frame(ui::fillingFrame(ui::Alignment::top()));
  }

  IdleIslandView view_;
};

}  // namespace

ui::View idleIslandView(const IdleIslandView& view) {
  return ui::component("IdleIslandView", [view](ui::Component&) {
    return IdleIslandBody(view).build();
  });
}

}  // namespace notchbar
