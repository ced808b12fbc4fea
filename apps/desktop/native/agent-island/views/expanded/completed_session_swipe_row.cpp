#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"

#include <memory>
#include <optional>
#include <utility>

#include "apps/desktop/native/agent-island/views/expanded/swipe/completion_swipe_input.h"
#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_action_strip.h"
#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_metrics.h"
#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_row_actions.h"
#include "ui/component.h"

namespace notchbar {

namespace {

const ui::StateKey<double> kOffset{"offset"};
const ui::StateKey<bool> kArmed{"armed"};
const ui::StateKey<std::optional<std::string>> kCommitRequestId{"commitRequestId"};
const ui::StateKey<bool> kCollapsed{"collapsed"};

}  // namespace

ui::View completedSessionSwipeRow(CompletedSessionSwipeRow row) {
  return ui::component("CompletedSessionSwipeRow", [row = std::move(row)](ui::Component& c) {
    const SwipeRowState state{c.state(kOffset, 0), c.state(kArmed, false), c.state(kCommitRequestId, std::nullopt),
                              c.state(kCollapsed, false)};
    // The first build's is kept with the row's state; later builds hand it what they were given.
    const auto actions = *c.state("actions", std::make_shared<SwipeRowActions>(state));
    actions->update(row.canArchive, row.onFocus, row.onAction, c.environment().reduceMotion);
    c.onAppear([actions] { actions->observeResults(); });
    c.onDisappear([actions] { actions->left(); });
    c.task(state.commitRequestId->value_or(""), [actions](ui::TaskToken token) { actions->fold(token); });

    const double offset = *state.offset;
    const bool armed = *state.armed;
    const bool pending = state.commitRequestId->has_value();
    // Kept with the row's state, so that a frame of a swipe lays out the strip's label again
    // only when its side or its arming changes.
    const auto stripCache = *c.state("stripCache", std::make_shared<SwipeActionStripCache>());
    ui::View strip = swipeActionStrip({row.strings, offset, armed, [actions] { actions->commitAtRowWidth(); }}, *stripCache);
    ui::View input = ui::geometryReader([offset, actions](ui::Size size) {
      const double width = size.width;
      actions->noteWidth(width);
      return completionSwipeInput({offset, [actions, width](double v) { actions->change(v, width); },
                                   [actions, width](bool cancelled) { actions->end(cancelled, width); },
                                   [actions, width](double x) { actions->click(x, width); }});
    });
    return row.content.offset(offset, 0)
        .background(std::move(strip))
        .clipShape(ui::Shape::roundedRectangle(swipe::kCornerRadius, ui::CornerStyle::continuous))
        .overlay(std::move(input))
        .frame(std::nullopt, *state.collapsed ? std::optional(0.0) : std::nullopt)
        .clipped()
        .allowsHitTesting(!pending);
  });
}

}  // namespace notchbar
