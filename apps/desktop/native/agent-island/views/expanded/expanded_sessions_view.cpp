#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/content/expanded_content_height.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_top_bar.h"
#include "apps/desktop/native/agent-island/views/expanded/list/content_height_report.h"
#include "apps/desktop/native/agent-island/views/expanded/list/session_row_wiring.h"
#include "apps/desktop/native/agent-island/views/expanded/row/session_summary.h"
#include "ui/component.h"
#include "ui/scroll.h"

namespace notchbar {

namespace {

constexpr double kSingleSessionSpacing = 10;
constexpr double kScrolledListHeight = kExpandedIslandMaxVisibleRows * kExpandedIslandMultiRowSlotHeight;

// The last height told to the host; kept without a rebuild, as nothing shows it.
inline const ui::StateKey<std::shared_ptr<double>> kLastReportedContentHeight{"lastReportedContentHeight"};

// The list's rows as the last build made them, each with what it shows: a row whose session and
// elapsed label are unchanged, among unchanged strings and skin, is handed on as the very view
// made then, so that neither it nor what it holds is made or compared again. Of the update
// time a row shows only its elapsed label, so a new time alone keeps every row whose label
// reads the same.
struct BuiltRows {
  struct Row {
    AgentIslandSession session;
    std::string elapsed;
    ui::View view;
  };
  AgentIslandStrings strings;
  std::string mascotSkin;
  std::unordered_map<std::string, Row> bySession;
};
inline const ui::StateKey<std::shared_ptr<BuiltRows>> kBuiltRows{"builtRows"};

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

// What the view is built from, its content shared with the scene that holds it.
struct Shown {
  std::shared_ptr<const ExpandedIslandContent> content;
  AgentIslandLayout layout;
  ui::Namespace runningMascotNamespace;
  EventSink eventSink;
};

class Body {
 public:
  Body(const Shown& view, BuiltRows& built) : view_(view), content_(*view.content), built_(built) {}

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
    const bool alike = built_.strings == content_.strings && built_.mascotSkin == content_.mascotSkin;
    if (!alike) {
      built_.strings = content_.strings;
      built_.mascotSkin = content_.mascotSkin;
    }
    std::unordered_map<std::string, BuiltRows::Row> now;
    now.reserve(content_.sessions.size());
    for (const AgentIslandSession& s : content_.sessions) {
      std::string elapsed = elapsedLabel(s.startedAt, content_.updatedAt);
      // Two sessions of one id are each built: one view is not placed twice.
      if (now.contains(s.sessionId)) {
        rows.push_back(row(s));
        continue;
      }
      // The entry of the last build moves over whole, kept or refreshed in place, so a row
      // costs no allocation of the map's.
      auto last = alike ? built_.bySession.find(s.sessionId) : built_.bySession.end();
      if (last == built_.bySession.end()) {
        rows.push_back(row(s));
        now.emplace(s.sessionId, BuiltRows::Row{s, std::move(elapsed), rows.back()});
        continue;
      }
      auto entry = built_.bySession.extract(last);
      BuiltRows::Row& kept = entry.mapped();
      if (kept.elapsed == elapsed && kept.session == s) {
        rows.push_back(kept.view);
      } else {
        rows.push_back(row(s));
        kept.session = s;
        kept.elapsed = std::move(elapsed);
        kept.view = rows.back();
      }
      now.insert(std::move(entry));
    }
    built_.bySession = std::move(now);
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

  const Shown& view_;
  const ExpandedIslandContent& content_;
  BuiltRows& built_;
};

}  // namespace

ui::View expandedSessionsView(std::shared_ptr<const ExpandedIslandContent> content, const AgentIslandLayout& layout,
                              ui::Namespace runningMascotNamespace, EventSink eventSink) {
  Shown shown{std::move(content), layout, runningMascotNamespace, std::move(eventSink)};
  return ui::component("ExpandedSessionsView",
                       [view = std::move(shown)](ui::Component& c) {
                         const auto lastReported = *c.state(kLastReportedContentHeight, std::make_shared<double>(0));
                         const auto built = *c.state(kBuiltRows, std::make_shared<BuiltRows>());
                         const EventSink& sink = view.eventSink;
                         return Body(view, *built)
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

ui::View expandedSessionsView(ExpandedSessionsView view) {
  return expandedSessionsView(std::make_shared<const ExpandedIslandContent>(std::move(view.content)), view.layout,
                              view.runningMascotNamespace, std::move(view.eventSink));
}

}  // namespace notchbar
