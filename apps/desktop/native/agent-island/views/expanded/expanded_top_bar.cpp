#include "apps/desktop/native/agent-island/views/expanded/expanded_top_bar.h"

#include <algorithm>
#include <utility>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_controls.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/top_bar_metrics.h"
#include "apps/desktop/native/agent-island/views/marks/running_mascot_icon.h"
#include "apps/desktop/native/agent-island/views/quota/quota_row.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

ui::FlexibleFrame barFrame(bool fixedHeight) {
  ui::FlexibleFrame f;
  f.maxWidth = ui::kInfinity;
  f.minHeight = kExpandedIslandTopBarHeight;
  if (fixedHeight) f.maxHeight = kExpandedIslandTopBarHeight;
  return f;
}

class TopBarBody {
 public:
  explicit TopBarBody(const ExpandedIslandTopBar& bar) : bar_(bar) {}

  ui::View build() const {
    if (bar_.layout.expanded && bar_.layout.hasHardwareNotch) {
      // The bar spans the island inside the cards' margins, so its width is known here: no
      // geometry reader, whose content would be built again with every layout of the island
      // (a step of scrolling the list below included).
      const ui::Size size{std::max(0.0, bar_.layout.width - 2 * kExpandedIslandCardHorizontalPadding),
                          kExpandedIslandTopBarHeight};
      return hardwareNotchBody(size).frame(barFrame(true));
    }
    return ui::zStack({regularBody(), centeredQuota()}).frame(barFrame(false));
  }

 private:
  bool hasLeading() const { return bar_.mascotState || bar_.title; }

  ui::View toolbar() const {
    return expandedIslandToolbarControls({*bar_.strings, bar_.soundEnabled, bar_.eventSink});
  }

  ui::View title(const std::string& text) const {
    ui::TextStyle oneLine;
    oneLine.lineLimit = 1;
    oneLine.truncation = ui::TruncationMode::tail;
    const ui::Font font = ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced);
    return ui::text({ui::TextRun{text, font, std::nullopt}}, oneLine).foregroundColor(ui::Color::white(1, 0.34));
  }

  // The mascot icon, then the title or (where asked) the quota chips in what is left of `width`.
  std::vector<ui::View> leadingContent(double width, bool includesQuota) const {
    std::vector<ui::View> views;
    if (bar_.mascotState) {
      views.push_back(runningMascotIcon(bar_.mascotSkin, *bar_.mascotState, kTopBarMascotSize, bar_.runningMascotNamespace));
    }
    if (bar_.title) {
      views.push_back(title(*bar_.title));
    } else if (includesQuota) {
      const double room = bar_.mascotState ? width - (kTopBarMascotSize + kTopBarSpacing) : width;
      views.push_back(quotaRow(bar_.quota, room, AgentIslandQuotaLogos::shared()));
    }
    return views;
  }

  ui::View regularBody() const {
    ui::View leading = hasLeading() ? ui::hStack(leadingContent(0, false), ui::VerticalAlignment::center(), kTopBarSpacing)
                                    : ui::emptyView();
    return ui::hStack({std::move(leading), ui::spacer(kTopBarSpacing), toolbar()}, ui::VerticalAlignment::center(),
                      kTopBarSpacing);
  }

  // The chips are never in the leading group of a plain bar: they sit over the bar's middle.
  ui::View centeredQuota() const {
    if (bar_.title || bar_.quota.empty()) return ui::emptyView();
    const CenteredQuotaPlacement place = centeredQuotaPlacement(bar_.layout.width, bar_.mascotState.has_value(), bar_.quota);
    return quotaRow(bar_.quota, place.maxWidth, AgentIslandQuotaLogos::shared()).offset(place.dx, 0);
  }

  ui::View hardwareNotchBody(ui::Size size) const {
    const NotchWings wings = topBarNotchWings(size.width, bar_.layout.notchWidth);
    ui::View left = hasLeading() || !bar_.quota.empty()
                        ? ui::hStack(leadingContent(wings.side, true), ui::VerticalAlignment::center(), kTopBarSpacing)
                        : ui::emptyView();
    return ui::hStack({std::move(left).frame(wings.side, std::nullopt, ui::Alignment::leading()).clipped(),
                       ui::fillRect(ui::Color::clear()).frame(wings.gap, std::nullopt),
                       toolbar().frame(wings.side, std::nullopt, ui::Alignment::trailing()).clipped()},
                      ui::VerticalAlignment::center(), 0)
        .frame(size.width, size.height);
  }

  ExpandedIslandTopBar bar_;
};

}  // namespace

ui::View expandedIslandTopBar(const ExpandedIslandTopBar& given) {
  return ui::component("ExpandedIslandTopBar", given, [](ui::Component&, const ExpandedIslandTopBar& bar) {
    return TopBarBody(bar).build();
  });
}

}  // namespace notchbar
