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

// The gesture layer over the card, as wide as the row. The layer for one width is kept, so that
// laying the row out again at that width finds the same view.
ui::View inputLayer(const std::shared_ptr<SwipeRowActions>& actions) {
  struct Built {
    double width = -1;
    ui::View layer;
  };
  return ui::geometryReader([actions, built = std::make_shared<Built>()](ui::Size size) {
    const double width = size.width;
    actions->noteWidth(width);
    if (built->width != width) {
      built->width = width;
      built->layer = completionSwipeInput({[actions] { return actions->offset(); },
                                           [actions, width](double v) { actions->change(v, width); },
                                           [actions, width](bool cancelled) { actions->end(cancelled, width); },
                                           [actions, width](double x) { actions->click(x, width); }});
    }
    return built->layer;
  });
}

// What the row keeps from its first build for as long as it is shown: its actions on its state,
// and the parts of its body that a frame of a swipe does not change.
struct RowParts {
  std::shared_ptr<SwipeRowActions> actions;
  // So that a frame of a swipe lays out the strip's label again only when its side or its
  // arming changes.
  SwipeActionStripCache strip;
  // Reads the offset when a gesture starts, so that a frame of a swipe builds none of it again.
  std::optional<ui::View> input;
};

}  // namespace

ui::View completedSessionSwipeRow(CompletedSessionSwipeRow given) {
  return ui::component("CompletedSessionSwipeRow", std::move(given), [](ui::Component& c, const CompletedSessionSwipeRow& row) {
    const SwipeRowState state{c.state(kOffset, 0), c.state(kArmed, false), c.state(kCommitRequestId, std::nullopt),
                              c.state(kCollapsed, false)};
    const auto parts = *c.state("parts", std::make_shared<RowParts>());
    if (!parts->actions) parts->actions = std::make_shared<SwipeRowActions>(state);
    if (!parts->input) parts->input = inputLayer(parts->actions);
    // Later builds hand the actions what they were given.
    const auto& actions = parts->actions;
    actions->update(row.canArchive, row.onFocus, row.onAction, c.environment().reduceMotion);
    c.onAppear([actions] { actions->observeResults(); });
    c.onDisappear([actions] { actions->left(); });
    c.task(state.commitRequestId->value_or(""), [actions](ui::TaskToken token) { actions->fold(token); });

    const double offset = *state.offset;
    const bool armed = *state.armed;
    const bool pending = state.commitRequestId->has_value();
    // The strip is laid out at the row's size and clipped to its rounded outline apart from the
    // card, so that a step of the swipe leaves it as it was placed and it is painted from one
    // kept layer: through the outline, only the card that moves is drawn along the curve.
    ui::View strip = swipeActionStrip(
        {swipeStripWord(*row.strings, offset), offset, armed, [actions] { actions->commitAtRowWidth(); }}, parts->strip);
    return row.content.offset(offset, 0)
        .clipShape(ui::Shape::roundedRectangle(swipe::kCornerRadius, ui::CornerStyle::continuous))
        .background(std::move(strip))
        .overlay(*parts->input)
        .frame(std::nullopt, *state.collapsed ? std::optional(0.0) : std::nullopt)
        .clipped()
        .allowsHitTesting(!pending);
  });
}

}  // namespace notchbar
