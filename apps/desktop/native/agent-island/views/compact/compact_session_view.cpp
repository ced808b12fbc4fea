#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"

#include <algorithm>
#include <span>
#include <vector>

#include "apps/desktop/native/agent-island/layout/compact_island_metrics.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/compact/compact_reminder_view.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "apps/desktop/native/agent-island/views/pill_badge.h"
#include "apps/desktop/native/agent-island/views/wave_text.h"
#include "ui/layout.h"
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
ui::View phaseText(const std::string& text, double fontSize, ui::FontWeight weight, ui::Color color,
                   double baseOpacity, bool running) {
  const ui::Font font = ui::Font::system(fontSize, weight);
  if (running) return waveText({text, font, color, baseOpacity, 1, ui::TruncationMode::tail, 0, kAgentIslandTextWaveBandWidth});
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  oneLine.truncation = ui::TruncationMode::tail;
  return ui::text({ui::TextRun{text, font, std::nullopt}}, oneLine).foregroundColor(color.opacity(baseOpacity));
}

ui::FlexibleFrame filling(ui::Alignment alignment, std::optional<double> minWidth = std::nullopt) {
  ui::FlexibleFrame f;
  f.minWidth = minWidth;
  f.maxWidth = ui::kInfinity;
  f.alignment = alignment;
  return f;
}

// The status dot, the title and the detail of a line with a detail, the title given its share
// of whatever width the line is offered. A layout rather than a geometry reader: what a reader
// builds is built again with its ancestors, and the texts' bands would rebuild the whole line
// at every frame.
struct SubtitleLine final : ui::Layout {
  double titleMinimum = 0;

  explicit SubtitleLine(double minimum) : titleMinimum(minimum) {}

  ui::Size sizeThatFits(const ui::Proposal& proposal, std::span<const ui::LayoutSubview> views) const override {
    double width = proposal.width.value_or(0);
    if (!proposal.width) {
      for (const auto& v : views) width += v.sizeThatFits(ui::Proposal::unspecified()).width;
      width += kGap * static_cast<double>(views.size() - 1);
    }
    return {width, kIcon};
  }

  void placeSubviews(const ui::Rect& bounds, const ui::Proposal&, std::span<const ui::LayoutSubview> views) const override {
    const SubtitleAllocation share = subtitleAllocation(bounds.width, titleMinimum);
    const double measured = views[1].sizeThatFits(ui::Proposal::unspecified()).width;
    const double titleWidth = share.titleWidth(measured);
    const double middle = bounds.y + bounds.height / 2;
    double x = bounds.x;
    views[0].place({x, middle}, {kIcon, kIcon}, ui::UnitPoint::leading());
    x += kIcon + kGap;
    views[1].place({x, middle}, {titleWidth, kIcon}, ui::UnitPoint::leading());
    x += titleWidth + kGap;
    views[2].place({x, middle}, {std::max(bounds.x + bounds.width - x, 0.0), kIcon}, ui::UnitPoint::leading());
  }

  bool sameAs(const ui::Layout& other) const override {
    return static_cast<const SubtitleLine&>(other).titleMinimum == titleMinimum;
  }
};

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
    return phaseText(title_, fontSize, ui::FontWeight::semibold, identity_, running_ ? 0.66 : 1.0, running_);
  }
  ui::View detail(double fontSize, double baseOpacity) const {
    return phaseText(view_.session.compactDetail, fontSize, ui::FontWeight::regular, ui::Color::white(1),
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
    return ui::layout(SubtitleLine{compactTitleMinimumWidth(title_)},
                      {dot().frame(kIcon, kIcon), title(kRegularTitleSize).frame(filling(ui::Alignment::leading())),
                       detail(10, 0.58).frame(filling(ui::Alignment::leading()))});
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
