#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"

#include <vector>

#include "apps/desktop/native/agent-island/layout/compact_island_metrics.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/compact/compact_reminder_view.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "apps/desktop/native/agent-island/views/pill_badge.h"
#include "apps/desktop/native/agent-island/views/wave_text.h"
#include "ui/shape_view.h"
#include "ui/text_layout.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

constexpr double kGap = 7;
constexpr double kNotchLeadingGap = 6;
constexpr double kNotchTrailingGap = 5;
constexpr double kIcon = kCompactIslandStatusIconWidth;
constexpr double kRegularTitleSize = 11;
constexpr double kNotchTitleSize = 10;

// A running session's texts carry the sweeping band; every other phase's are plain.
ui::View compactText(const std::string& text, double fontSize, ui::FontWeight weight, ui::Color color,
                     double baseOpacity, bool running) {
  const ui::Font font = ui::Font::system(fontSize, weight);
  if (running) return waveText({text, font, color, baseOpacity, 1, ui::TruncationMode::tail, 0, kAgentIslandTextWaveBandWidth});
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  oneLine.truncation = ui::TruncationMode::tail;
  return ui::text({ui::TextRun{text, font, color.opacity(baseOpacity)}}, oneLine);
}

ui::FlexibleFrame filling(ui::Alignment alignment, std::optional<double> minWidth = std::nullopt) {
  ui::FlexibleFrame f;
  f.minWidth = minWidth;
  f.maxWidth = ui::kInfinity;
  f.alignment = alignment;
  return f;
}

class Body {
 public:
  explicit Body(const CompactSessionView& view)
      : view_(view),
        title_(compactTitle(view.session, view.pillSnapshot)),
        running_(view.session.phase == "running"),
        identity_(sessionIdentityColor(view.session)) {}

  ui::View build() const {
    const AgentIslandLayout& layout = view_.layout;
    if (compactHiddenBehindNotch(layout)) return ui::fillRect(ui::Color::clear());
    if (view_.reminder) {
      return compactReminderView({*view_.reminder, view_.pillSnapshot, layout, view_.mascotSkin,
                                  view_.runningMascotNamespace});
    }
    if (layout.hasHardwareNotch) return ui::hStack({hardwareNotchBody(notchSide(layout, 32))}, ui::VerticalAlignment::center(), 0);
    return regularBody();
  }

 private:
  ui::View dot() const {
    return statusDot(StatusDot{view_.session, true, true, view_.mascotSkin, view_.runningMascotNamespace, std::nullopt});
  }
  ui::View title(double fontSize) const {
    return compactText(title_, fontSize, ui::FontWeight::semibold, identity_, running_ ? 0.66 : 1.0, running_);
  }
  ui::View detail(double fontSize, double baseOpacity) const {
    return compactText(view_.session.compactDetail, fontSize, ui::FontWeight::regular, ui::Color::white(1),
                       baseOpacity, running_);
  }

  ui::View regularBody() const {
    const CompactLine line = compactLine(view_.layout.width, view_.session.compactDetail);
    std::vector<ui::View> items{titleLine(line.showsDetail).layoutPriority(2)};
    if (line.showsBadge) {
      items.push_back(ui::spacer(0));
      items.push_back(pillBadge(view_.pillSnapshot, false).layoutPriority(0));
    }
    return ui::hStack(std::move(items), ui::VerticalAlignment::center(), kGap)
        .padding(ui::EdgeInsets::horizontal(line.horizontalPadding))
        .frame(filling(ui::Alignment::leading()));
  }

  ui::View titleLine(bool showsSubtitle) const {
    if (!showsSubtitle) {
      return ui::hStack({dot(), title(kRegularTitleSize).frame(filling(ui::Alignment::leading(),
                                                                        compactTitleMinimumWidth(title_)))},
                        ui::VerticalAlignment::center(), kGap)
          .frame(filling(ui::Alignment::leading()));
    }
    return ui::geometryReader([body = *this](ui::Size size) {
             const SubtitleAllocation share = subtitleAllocation(size.width, compactTitleMinimumWidth(body.title_));
             const ui::Font font = ui::Font::system(kRegularTitleSize, ui::FontWeight::semibold);
             const double measured =
                 ui::measureText({ui::TextRun{body.title_, font, std::nullopt}}, {}, font, ui::Proposal::unspecified())
                     .size.width;
             return ui::hStack({body.dot().frame(kIcon, kIcon),
                                body.title(kRegularTitleSize).frame(share.titleWidth(measured), std::nullopt,
                                                                    ui::Alignment::leading()),
                                body.detail(10, 0.58).frame(filling(ui::Alignment::leading()))},
                               ui::VerticalAlignment::center(), kGap)
                 .frame(size.width, size.height, ui::Alignment::leading());
           })
        .frame(std::nullopt, kIcon);
  }

  ui::View hardwareNotchBody(const NotchSide& side) const {
    ui::View leading = ui::hStack({dot().frame(kIcon, kIcon), title(kNotchTitleSize).fixedSize(true, false).opacity(side.reveal)},
                                  ui::VerticalAlignment::center(), kNotchLeadingGap)
                           .padding(ui::EdgeInsets{0, side.leadingInset, 0, 0})
                           .frame(side.sideWidth, std::nullopt, ui::Alignment::leading())
                           .clipped();
    std::vector<ui::View> trailingItems;
    if (!view_.session.compactDetail.empty()) trailingItems.push_back(detail(9, 0.56).opacity(side.reveal));
    trailingItems.push_back(pillBadge(view_.pillSnapshot, true).layoutPriority(1));
    ui::View trailing = ui::hStack(std::move(trailingItems), ui::VerticalAlignment::center(), kNotchTrailingGap)
                            .padding(ui::EdgeInsets{0, 0, 0, side.trailingInset})
                            .frame(side.sideWidth, std::nullopt, ui::Alignment::trailing())
                            .clipped();
    return ui::hStack({std::move(leading), ui::spacer(view_.layout.notchWidth), std::move(trailing)},
                      ui::VerticalAlignment::center(), 0);
  }

  CompactSessionView view_;
  std::string title_;
  bool running_;
  ui::Color identity_;
};

}  // namespace

ui::View compactSessionView(const CompactSessionView& view) { return Body(view).build(); }

}  // namespace notchbar
