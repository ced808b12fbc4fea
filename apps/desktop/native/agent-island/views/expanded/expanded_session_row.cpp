#include "apps/desktop/native/agent-island/views/expanded/expanded_session_row.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"
#include "apps/desktop/native/agent-island/views/expanded/row/card_rules.h"
#include "apps/desktop/native/agent-island/views/expanded/row/header_line.h"
#include "apps/desktop/native/agent-island/views/expanded/row/leading_frame.h"
#include "apps/desktop/native/agent-island/views/expanded/row/permission_buttons.h"
#include "apps/desktop/native/agent-island/views/expanded/row/session_summary.h"
#include "apps/desktop/native/agent-island/views/expanded/row/summary_line.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar.h"
#include "apps/desktop/native/agent-island/views/hover_state.h"
#include "apps/desktop/native/agent-island/views/marks/status_dot.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {
namespace {

ui::View leadingMarker(const ExpandedSessionRow& row) {
  const AgentIslandSession& s = *row.session;
  ui::View marker;
  if (s.groupChat) {
    marker = groupAvatar(*s.groupChat, kExpandedRowLeadingSize);
  } else if (s.companion) {
    marker = companionStatusAvatar(s, *s.companion, kExpandedRowLeadingSize);
  } else {
    const bool still = s.phase == "needs-interaction" || s.phase == "completed";
    marker = statusDot(StatusDot{s, false, !still, row.mascotSkin, std::nullopt, 26});
  }
  return marker.frame(kExpandedRowLeadingSize, kExpandedRowLeadingSize);
}

ui::View rowMainContent(const ExpandedSessionRow& row) {
  return ui::hStack({leadingMarker(row),
                     ui::vStack({expandedSessionHeaderLine({*row.session, *row.strings, 13, row.onFocus}),
                                 expandedRowSummaryLine({*row.session, *row.strings, 12})},
                                ui::HorizontalAlignment::leading(), 4)},
                    ui::VerticalAlignment::center(), 10);
}

// Without a prompt, the main content alone; with one, the main content as a button that
// focuses the session, then the decisions.
std::vector<ui::View> cardContent(const ExpandedSessionRow& row) {
  const AgentIslandSession& s = *row.session;
  ui::View main = rowMainContent(row).frame(leadingFillingFrame());
  if (!s.permissionAction) return {std::move(main)};
  ui::View focus = ui::button(row.onFocus, [main](bool) { return main.contentShape(ui::Shape::rectangle()); })
                       .frame(leadingFillingFrame())
                       .accessibilityLabel(expandedPrimaryTitle(s, *row.strings));
  const AgentIslandPermissionAction prompt = *s.permissionAction;
  ui::View decisions = permissionApprovalActions(
      {prompt, *row.strings, [onPermissionAction = row.onPermissionAction, prompt](const std::string& decision) {
         if (onPermissionAction) onPermissionAction(prompt, decision);
       }});
  return {std::move(focus), decisions.padding(ui::EdgeInsets{4, 0, 0, 0})};
}

// What a card shows: its session, strings and mascot skin, and the tooltip worked out at the
// state's update time (the time itself is not shown, so a new update time alone runs no body).
// The row's handlers forward to the island's event sink with what the session holds, whichever
// build made them, so they are not compared.
struct CardInputs {
  ExpandedSessionRow row;
  std::string meta;
  // What the card's content shows: all but the tooltip.
  bool sameContent(const CardInputs& other) const {
    return row.session == other.row.session && row.strings == other.row.strings &&
           row.mascotSkin == other.row.mascotSkin;
  }
  bool operator==(const CardInputs& other) const { return meta == other.meta && sameContent(other); }
};

// A swiped card is the same card while what it shows is: its records, skin and tooltip, without
// the handlers a key has no use for.
struct CardKey final : SwipedContentKey {
  explicit CardKey(const CardInputs& shown)
      : session(shown.row.session), strings(shown.row.strings), mascotSkin(shown.row.mascotSkin), meta(shown.meta) {}
  bool equals(const SwipedContentKey& other) const override {
    const auto* card = dynamic_cast<const CardKey*>(&other);
    return card && card->meta == meta && card->session == session && card->strings == strings &&
           card->mascotSkin == mascotSkin;
  }
  SharedRecord<AgentIslandSession> session;
  SharedRecord<AgentIslandStrings> strings;
  std::string mascotSkin;
  std::string meta;
};

// The content a card last built, with the inputs it built it from; kept without a rebuild, as
// nothing shows it. A new tooltip alone (the elapsed time moved on) keeps the content.
// Only what the content shows is kept to compare: the row's handlers and tooltip are copied
// for nothing at each new content.
struct BuiltContent {
  // None before the first build (a body makes one of these each time it runs, to be dropped).
  std::optional<SharedRecord<AgentIslandSession>> session;
  std::optional<SharedRecord<AgentIslandStrings>> strings;
  std::string mascotSkin;
  ui::View view;

  bool shows(const ExpandedSessionRow& row) const {
    return session && *session == row.session && *strings == row.strings && mascotSkin == row.mascotSkin;
  }
};
const ui::StateKey<std::shared_ptr<BuiltContent>> kBuiltContent{"builtContent"};

// The card: its content, and the chrome around it (the rounded fill and outline that brighten
// under the pointer, the tooltip, the click and what assistive technology reads). Built again by
// a list whose sessions changed, a card whose session did not runs nothing; hover builds only
// the chrome again, around the very content built before, so none of it is laid out again.
ui::View card(CardInputs inputs) {
  return ui::component("ExpandedSessionCard", std::move(inputs), [](ui::Component& c, const CardInputs& in) {
    const ExpandedSessionRow& row = in.row;
    const AgentIslandSession& s = *row.session;
    const ui::State<bool> hovered = c.state(kIsHovered, false);
    const std::shared_ptr<BuiltContent> built = *c.state(kBuiltContent, std::make_shared<BuiltContent>());
    if (!built->shows(row)) {
      built->session = row.session;
      built->strings = row.strings;
      built->mascotSkin = row.mascotSkin;
      built->view = ui::vStack(cardContent(row), ui::HorizontalAlignment::leading(), 4)
                        .padding(ui::EdgeInsets::horizontal(14))
                        .padding(ui::EdgeInsets::vertical(12))
                        .frame(leadingFillingFrame(kExpandedIslandMultiRowHeight));
    }
    const ui::Shape outline = ui::Shape::roundedRectangle(12, ui::CornerStyle::continuous);
    const ui::View background =
        ui::fill(outline, ui::Color::white(1, expandedCardFillOpacity(s, *hovered)))
            .overlay(ui::stroke(outline, statusAccentColor(s).opacity(expandedCardStrokeOpacity(s, *hovered)),
                                ui::StrokeStyle{}));
    ui::View shown = built->view.background(background).help(in.meta).onHover([hovered](bool inside) { hovered.set(inside); });
    const std::string title = expandedPrimaryTitle(s, *row.strings);
    if (s.permissionAction) {
      // The prompt's own buttons take the clicks; a click elsewhere on the card is spent here,
      // so it neither focuses the session nor reaches the island behind the card.
      shown = shown.onTap([] {})
                  .accessibilityElement(ui::AccessibilityChildren::contain)
                  .accessibilityLabel(title)
                  .accessibilityRemoveTraits(ui::traitBits(ui::AccessibilityTrait::button));
    } else {
      shown = shown.onTap(row.onFocus)
                  .accessibilityElement(ui::AccessibilityChildren::contain)
                  .accessibilityLabel(title)
                  .accessibilityValue(compactText(expandedRowSummary(s, *row.strings).text));
    }
    return shown.animation(kHoverAnimation, *hovered);
  });
}

}  // namespace

ui::View expandedSessionRow(ExpandedSessionRow row) {
  // What the row calls, safe to call when the list left it empty.
  row.onFocus = [onFocus = std::move(row.onFocus)] {
    if (onFocus) onFocus();
  };
  row.onCompletionAction = [onAction = std::move(row.onCompletionAction)](const std::string& action,
                                                                         const std::string& requestId) {
    if (onAction) onAction(action, requestId);
  };
  // Taken, not copied: a list builds every row at each update, and a row holds its session
  // and all the island's strings.
  std::string meta = expandedMetaText(*row.session, row.updatedAt);
  CardInputs inputs{std::move(row), std::move(meta)};
  const ExpandedSessionRow& r = inputs.row;
  const AgentIslandSession& s = *r.session;
  if (s.phase != "completed" || !s.completionToken) return card(std::move(inputs));
  const std::string id = s.sessionId + ":" + *s.completionToken;
  CompletedSessionSwipeRow swipe{r.strings, !s.companion, r.onFocus, r.onCompletionAction, {},
                                 std::make_shared<const CardKey>(inputs)};
  swipe.content = card(std::move(inputs));
  // A new token is a new swipe, started afresh.
  return completedSessionSwipeRow(std::move(swipe)).id(id);
}

}  // namespace notchbar
