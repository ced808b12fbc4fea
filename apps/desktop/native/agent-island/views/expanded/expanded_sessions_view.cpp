#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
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
#include "ui/windowed_list.h"

namespace notchbar {

namespace {

constexpr double kSingleSessionSpacing = 10;
constexpr double kScrolledListHeight = kExpandedIslandMaxVisibleRows * kExpandedIslandMultiRowSlotHeight;

// The last height told to the host; kept without a rebuild, as nothing shows it.
inline const ui::StateKey<std::shared_ptr<double>> kLastReportedContentHeight{"lastReportedContentHeight"};

// The list's rows as the last build made them, each with what it shows, in the list's order: a
// row whose session record and elapsed label are unchanged, among unchanged strings and skin, is
// handed on as the very view made then, so that neither it nor what it holds is made or
// compared again. Of the update time a row shows only its elapsed label, so a new time alone
// keeps every row whose label reads the same. The rows of the build before are kept for their
// room, so that a build allocates no list of its own.
struct BuiltRows {
  struct Row {
    SharedRecord<AgentIslandSession> session;
    std::string elapsed;
    ui::View view;
    bool handedOn = false;  // to the build after: its session and view are no longer here
  };
  std::optional<SharedRecord<AgentIslandStrings>> strings;  // none before the first build
  std::string mascotSkin;
  std::vector<Row> rows;
  std::vector<Row> spare;

  // The row of the last build for `id` not handed on yet, looked for from where the one found
  // before it was, one on: a row added or removed shifts the rows after it, found at once.
  Row* find(const std::string& id) {
    const std::size_t n = rows.size();
    for (std::size_t tried = 0; tried < n; ++tried) {
      const std::size_t at = (next + tried) % n;
      Row& row = rows[at];
      if (!row.handedOn && row.session->sessionId == id) {
        next = at + 1;
        return &row;
      }
    }
    return nullptr;
  }
  std::size_t next = 0;
};
inline const ui::StateKey<std::shared_ptr<BuiltRows>> kBuiltRows{"builtRows"};

// What a row of the scrolling list draws: a row whose session record and elapsed label are
// unchanged, among unchanged strings and skin, is kept as built. Of the update time a row shows
// only its elapsed label.
struct ListRow {
  SharedRecord<AgentIslandSession> session;
  std::string elapsed;
  SharedRecord<AgentIslandStrings> strings;
  std::string mascotSkin;
  bool operator==(const ListRow& o) const {
    return session == o.session && elapsed == o.elapsed && strings == o.strings && mascotSkin == o.mascotSkin;
  }
};

// Cards of one kind are one height: a card grows only by the decision buttons under a prompt.
std::string rowKind(const AgentIslandSession& session) {
  if (!session.permissionAction) return "card";
  return session.permissionAction->canAllowForSession ? "prompt with session choice" : "prompt";
}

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
  ExpandedContentFollowing following;
};

class SessionsBody {
 public:
  SessionsBody(const Shown& view, std::shared_ptr<const ExpandedIslandContent> content, BuiltRows& built)
      : view_(view), held_(std::move(content)), content_(*held_), built_(built) {}

  ui::View build() const {
    ui::View topBar =
        expandedIslandTopBar({std::nullopt, mascotAnimationState(content_.current->phase), content_.quota, view_.layout,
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
  ui::View row(const SharedRecord<AgentIslandSession>& session) const {
    return expandedSessionRow(expandedSessionRowOf(session, content_, view_.eventSink))
        .frame(fullWidth(ui::Alignment::leading()))
        .id(session->sessionId);
  }

  ui::View singleSessionBody() const {
    return cardBody(ui::vStack({row(content_.current)}, ui::HorizontalAlignment::leading(), kSingleSessionSpacing));
  }

  ui::View sessionRows() const {
    std::vector<ui::View> rows;
    rows.reserve(content_.sessions.size());
    if (!(built_.strings && *built_.strings == content_.strings && built_.mascotSkin == content_.mascotSkin)) {
      built_.strings = content_.strings;
      built_.mascotSkin = content_.mascotSkin;
      built_.rows.clear();
    }
    std::vector<BuiltRows::Row>& now = built_.spare;
    now.clear();
    now.reserve(content_.sessions.size());
    built_.next = 0;
    for (const SharedRecord<AgentIslandSession>& session : content_.sessions) {
      std::string elapsed = elapsedLabel(session->startedAt, content_.updatedAt);
      // Two sessions of one id each find a row of their own: one view is not placed twice.
      BuiltRows::Row* last = built_.find(session->sessionId);
      if (last && last->elapsed == elapsed && last->session == session) {
        rows.push_back(last->view);
        now.push_back(std::move(*last));
        last->handedOn = true;
        continue;
      }
      if (last) last->handedOn = true;
      rows.push_back(row(session));
      now.push_back({session, std::move(elapsed), rows.back()});
    }
    std::swap(built_.rows, built_.spare);
    // What the rows of the build before held goes now; their room stays for the build after.
    built_.spare.clear();
    return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), kExpandedIslandMultiRowGap)
        .frame(fullWidth(ui::Alignment::leading()));
  }

  // The rows of a list that scrolls: only those that can show are built. A row is what its
  // session, elapsed label, strings and skin draw; the list keeps its position itself, so a
  // step of scrolling builds neither this body nor a row already built.
  ui::View windowedRows() const {
    std::vector<ListRow> rows;
    rows.reserve(content_.sessions.size());
    for (const SharedRecord<AgentIslandSession>& session : content_.sessions)
      rows.push_back({session, elapsedLabel(session->startedAt, content_.updatedAt), content_.strings,
                      content_.mascotSkin});
    ui::WindowedListStyle style;
    style.alignment = ui::HorizontalAlignment::leading();
    style.spacing = kExpandedIslandMultiRowGap;
    style.expectedViewportHeight = kScrolledListHeight;
    style.estimatedRowHeight = kExpandedIslandMultiRowHeight;
    return ui::windowedList<ListRow>(
        std::move(rows), [](const ListRow& r) { return r.session->sessionId; },
        [content = held_, sink = view_.eventSink](const ListRow& r) {
          return expandedSessionRow(expandedSessionRowOf(r.session, *content, sink))
              .frame(fullWidth(ui::Alignment::leading()));
        },
        style, [](const ListRow& r) { return rowKind(*r.session); });
  }

  // From five rows on the list keeps five slots' height and scrolls.
  ui::View multiSessionBody() const {
    ui::View rows = content_.sessions.size() >= static_cast<std::size_t>(kExpandedIslandMaxVisibleRows)
                        ? windowedRows()
                              .frame(std::nullopt, kScrolledListHeight, ui::Alignment::top())
                              .frame(fullWidth(ui::Alignment::top()))
                        : sessionRows();
    return cardBody(ui::vStack({std::move(rows)}, ui::HorizontalAlignment::leading(), 0));
  }

  const Shown& view_;
  std::shared_ptr<const ExpandedIslandContent> held_;
  const ExpandedIslandContent& content_;
  BuiltRows& built_;
};

}  // namespace

ui::View expandedSessionsView(std::shared_ptr<const ExpandedIslandContent> content, const AgentIslandLayout& layout,
                              ui::Namespace runningMascotNamespace, EventSink eventSink,
                              ExpandedContentFollowing following) {
  Shown shown{std::move(content), layout, runningMascotNamespace, std::move(eventSink), std::move(following)};
  return ui::component("ExpandedSessionsView",
                       [view = std::move(shown)](ui::Component& c) {
                         if (view.following.changes) c.observe(*view.following.changes);
                         // The content as it is now where it is followed, else as given.
                         std::shared_ptr<const ExpandedIslandContent> followed =
                             view.following.current ? view.following.current() : nullptr;
                         std::shared_ptr<const ExpandedIslandContent> now = followed ? followed : view.content;
                         const auto lastReported = *c.state(kLastReportedContentHeight, std::make_shared<double>(0));
                         const auto built = *c.state(kBuiltRows, std::make_shared<BuiltRows>());
                         const EventSink& sink = view.eventSink;
                         return SessionsBody(view, std::move(now), *built)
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
