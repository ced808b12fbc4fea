#pragma once
// What a completed session's swipe row does with its gestures, its commit and the host's
// answer, on the row's own state. One per row, kept for as long as the row is shown; each
// build of the row hands it what that build was given.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/notifications.h"
#include "platform/runloop.h"
#include "ui/component.h"

namespace notchbar {

// The row's own state: the card's offset (positive to the right), whether it is armed, the
// request of the action in flight, and whether the row has folded away.
struct SwipeRowState {
  ui::State<double> offset;
  ui::State<bool> armed;
  ui::State<std::optional<std::string>> commitRequestId;
  ui::State<bool> collapsed;
};

class SwipeRowActions {
 public:
  using Action = std::function<void(const std::string& action, const std::string& requestId)>;

  explicit SwipeRowActions(SwipeRowState state) : state_(std::move(state)) {}
  SwipeRowActions(const SwipeRowActions&) = delete;
  SwipeRowActions& operator=(const SwipeRowActions&) = delete;

  void update(bool canArchive, std::function<void()> onFocus, Action onAction, bool reduceMotion);

  // The gesture's callbacks, with the row's width.
  void change(double proposed, double width);
  void end(bool cancelled, double width);
  void click(double x, double width);
  // Slides the card out and asks the host, once per row at a time.
  void commit(double width);
  // The card's offset as the row's state holds it now.
  double offset() const { return *state_.offset; }
  // The row's width as its last layout found it, for the action strip's button.
  void noteWidth(double width) { width_ = width; }
  void commitAtRowWidth() { commit(width_); }
  // The fold that follows a commit; its token is cancelled when the request changes or the
  // row goes.
  void fold(const ui::TaskToken& token);
  // The host's answer to some row's request.
  void result(const platform::app::Notification& notification);

  // Listens for the host's answers from now on.
  void observeResults();
  // The row left: it hears no more answers. An action still waiting for its moment is asked
  // for when that moment comes.
  void left();

 private:
  std::optional<ui::Animation> animation(ui::Animation a) const {
    return reduceMotion_ ? std::nullopt : std::optional(a);
  }
  template <class T>
  void set(const ui::State<T>& state, T value, std::optional<ui::Animation> a) const {
    if (a) state.set(std::move(value), *a);
    else state.set(std::move(value));
  }

  SwipeRowState state_;
  bool canArchive_ = false;
  std::function<void()> onFocus_;
  Action onAction_;
  bool reduceMotion_ = false;
  double width_ = 0;
  std::unique_ptr<platform::app::NotificationObserver> resultObserver_;
};

}  // namespace notchbar
