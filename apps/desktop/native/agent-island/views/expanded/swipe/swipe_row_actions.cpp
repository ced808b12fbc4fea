#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_row_actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "apps/desktop/native/agent-island/scene/completion_action_result.h"
#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_metrics.h"
#include "base/uuid.h"
#include "platform/haptics.h"

namespace notchbar {

using namespace swipe;

void SwipeRowActions::update(bool canArchive, std::function<void()> onFocus, Action onAction, bool reduceMotion) {
  canArchive_ = canArchive;
  onFocus_ = std::move(onFocus);
  onAction_ = std::move(onAction);
  reduceMotion_ = reduceMotion;
}

void SwipeRowActions::change(double proposed, double width) {
  if (*state_.commitRequestId) return;
  const double lower = canArchive_ ? -width : 0;
  const double offset = std::min(std::max(proposed, lower), width);
  state_.offset.set(offset);
  const bool armed = std::fabs(offset) >= armThreshold(width);
  if (armed && !*state_.armed) {
    platform::app::performHapticFeedback(platform::app::HapticPattern::alignment,
                                         platform::app::HapticPerformanceTime::now);
  }
  if (armed != *state_.armed) state_.armed.set(armed);
}

void SwipeRowActions::end(bool cancelled, double width) {
  if (*state_.commitRequestId) return;
  if (*state_.armed && !cancelled) {
    commit(width);
    return;
  }
  const double offset = *state_.offset;
  double settled = 0;
  if (!cancelled && std::fabs(offset) >= kOpenMinimum) settled = offset > 0 ? kReveal : -kReveal;
  const auto settle = animation(settleSpring());
  set(state_.offset, settled, settle);
  set(state_.armed, false, settle);
}

void SwipeRowActions::click(double x, double width) {
  if (*state_.commitRequestId) return;
  const double offset = *state_.offset;
  if ((offset > 0 && x < offset) || (offset < 0 && x > width + offset)) {
    commit(width);
  } else if (offset != 0) {
    set(state_.offset, 0.0, animation(settleSpring()));
  } else if (onFocus_) {
    onFocus_();
  }
}

void SwipeRowActions::commit(double width) {
  if (*state_.commitRequestId) return;
  const std::string requestId = base::randomUuidString();
  const double offset = *state_.offset;
  const std::string action = offset < 0 ? "archive" : "mark-read";
  state_.commitRequestId.set(requestId);
  const auto slide = animation(ui::Animation::easeOut(kSlideDuration));
  set(state_.offset, offset >= 0 ? width : -width, slide);
  set(state_.armed, true, slide);
  // Asked once the card has slid out and the row folded (on the next turn under Reduce Motion),
  // also when the row has left by then: the call holds the handler, not the row, so a swipe the
  // user finished is never lost with it.
  platform::mainQueue().asyncAfter(platform::seconds(reduceMotion_ ? 0 : kActionDelay),
                                   [onAction = onAction_, action, requestId] {
                                     if (onAction) onAction(action, requestId);
                                   });
}

void SwipeRowActions::fold(const ui::TaskToken& token) {
  if (!*state_.commitRequestId) return;
  if (reduceMotion_) {
    state_.collapsed.set(true);
    return;
  }
  // The wait holds only the token and the states, which are safe to set after the row has gone.
  const SwipeRowState state = state_;
  platform::mainQueue().asyncAfter(platform::seconds(kFoldWait), [token, state] {
    if (token.cancelled()) return;
    state.collapsed.set(true, ui::Animation::easeOut(kFoldDuration));
  });
}

void SwipeRowActions::result(const platform::app::Notification& notification) {
  const base::Json& info = notification.userInfo;
  std::optional<std::string> requestId;
  if (info.is_object() && info.contains("requestId") && info["requestId"].is_string())
    requestId = info["requestId"].get<std::string>();
  if (requestId != *state_.commitRequestId) return;
  // Only a plain failure brings the card back; a success, or an answer without a verdict,
  // leaves the row folded until the host's next state replaces it.
  if (!(info.is_object() && info.contains("success") && info["success"].is_boolean())) return;
  if (info["success"].get<bool>()) return;
  state_.offset.set(0);
  state_.armed.set(false);
  state_.commitRequestId.set(std::nullopt);
  // The card is back in place before the row unfolds around it.
  const SwipeRowState state = state_;
  const auto unfold = animation(ui::Animation::easeOut(kSlideDuration));
  platform::mainQueue().async([state, unfold] {
    if (unfold) state.collapsed.set(false, *unfold);
    else state.collapsed.set(false);
  });
}

void SwipeRowActions::observeResults() {
  if (resultObserver_) return;
  resultObserver_ = platform::app::observeNotifications(
      platform::app::NotificationCenter::application, std::string(kIslandCompletionActionResult),
      [this](const platform::app::Notification& n) { result(n); });
}

void SwipeRowActions::left() { resultObserver_.reset(); }

}  // namespace notchbar
