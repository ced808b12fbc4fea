#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"

#include <memory>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/content/expanded_content_height.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_top_bar.h"
#include "apps/desktop/native/agent-island/views/expanded/list/content_height_report.h"
#include "apps/desktop/native/agent-island/views/expanded/list/session_row_wiring.h"
#include "ui/component.h"
#include "ui/scroll.h"

namespace notchbar {

namespace {

constexpr double kSingleSessionSpacing = 10;
constexpr double kScrolledListHeight = kExpandedIslandMaxVisibleRows * kExpandedIslandMultiRowSlotHeight;

// The last height told to the host; kept without a rebuild, as nothing shows it.
inline const ui::StateKey<std::shared_ptr<double>> kLastReportedContentHeight{"lastReportedContentHeight"};

ui::FlexibleFrame fullWidth(ui::Alignment alignment) {
  ui::FlexibleFrame f;
  f.maxWidth = ui::kInfinity;
  f.alignment = alignment;
  return f;
}

// Cards inside the island's margins, clear of its lower edge.
ui::View cardBody(ui::View content) {
  return std::move(content)
      .frame(fullWidth(ui::Alignment::leading()))
      .padding(ui::EdgeInsets{0, kExpandedIslandCardHorizontalPadding, kExpandedIslandBottomPadding,
                              kExpandedIslandCardHorizontalPadding});
}

class Body {
 public:
  explicit Body(const ExpandedSessionsView& view) : view_(view), content_(view.content) {}

  ui::View build() const {
    ui::View topBar =
        expandedIslandTopBar({std::nullopt, mascotAnimationState(content_.current.phase), content_.quota, view_.layout,
                              content_.strings, content_.soundEnabled, content_.mascotSkin,
                              view_.runningMascotNamespace, view_.eventSink})
            .padding(ui::EdgeInsets{kExpandedIslandTopPadding, kExpandedIslandCardHorizontalPadding, 0,
                                    kExpandedIslandCardHorizontalPadding});
    const bool list = content_.displaySurface == "sessionList" && content_.sessions.size() >= 2;
    return ui::vStack({std::move(topBar), list ? multiSessionBody() : singleSessionBody()},
                      ui::HorizontalAlignment::center(), kExpandedIslandBodySpacing);
  }

 private:
  // Known by its session wherever it shows, so that its hover and swipe stay with it.
  ui::View row(const AgentIslandSession& session) const {
    return expandedSessionRow(expandedSessionRowOf(session, content_, view_.eventSink))
        .frame(fullWidth(ui::Alignment::leading()))
        .id(session.sessionId);
  }

  ui::View singleSessionBody() const {
    return cardBody(ui::vStack({row(content_.current)}, ui::HorizontalAlignment::leading(), kSingleSessionSpacing));
  }

  ui::View sessionRows() const {
    std::vector<ui::View> rows;
    rows.reserve(content_.sessions.size());
    for (const AgentIslandSession& s : content_.sessions) rows.push_back(row(s));
    return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), kExpandedIslandMultiRowGap)
        .frame(fullWidth(ui::Alignment::leading()));
  }

  // From five rows on the list keeps five slots' height and scrolls. It keeps its position
  // itself, so a step of scrolling builds neither this body nor a row again.
  ui::View multiSessionBody() const {
    ui::View rows = sessionRows();
    if (content_.sessions.size() >= static_cast<std::size_t>(kExpandedIslandMaxVisibleRows)) {
      rows = ui::scrollViewKeepingPosition(std::move(rows).frame(fullWidth(ui::Alignment::topLeading())))
                 .frame(std::nullopt, kScrolledListHeight, ui::Alignment::top())
                 .frame(fullWidth(ui::Alignment::top()));
    }
    return cardBody(ui::vStack({std::move(rows)}, ui::HorizontalAlignment::leading(), 0));
  }

  const ExpandedSessionsView& view_;
  const ExpandedIslandContent& content_;
};

}  // namespace

ui::View expandedSessionsView(const ExpandedSessionsView& view) {
  return ui::component("ExpandedSessionsView",
                       [view](ui::Component& c) {
                         const auto lastReported = *c.state(kLastReportedContentHeight, std::make_shared<double>(0));
                         const EventSink& sink = view.eventSink;
                         return Body(view)
                             .build()
                             .background(expandedContentHeightReader())
                             .onPreferenceChange(expandedContentHeightPreferenceKey(),
                                                 [lastReported, sink](const double& measured) {
                                                   const auto height = contentHeightToReport(measured, *lastReported);
                                                   if (!height) return;
                                                   *lastReported = *height;
                                                   sink(base::Json{{"type", "content-height"}, {"height", *height}});
                                                 });
                       })
      .transition(ui::Transition::opacity());
}

}  // namespace notchbar
