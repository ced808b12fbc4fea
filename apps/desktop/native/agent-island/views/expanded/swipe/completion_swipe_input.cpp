#include "apps/desktop/native/agent-island/views/expanded/swipe/completion_swipe_input.h"

#include <cmath>
#include <utility>

#include "apps/desktop/native/agent-island/views/expanded/swipe/swipe_metrics.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {

void CompletionSwipeInputView::mouseDown(ui::Point location) {
  origin_ = location;
  startOffset_ = currentOffset();
  axis_ = Axis::undecided;
}

void CompletionSwipeInputView::mouseDragged(ui::Point location) {
  if (!origin_) return;
  update(location.x - origin_->x, location.y - origin_->y);
}

void CompletionSwipeInputView::mouseUp(ui::Point location) {
  if (!origin_) return;
  origin_.reset();
  if (axis_ == Axis::undecided) {
    if (input && input->onClick) input->onClick(location.x);
  } else if (axis_ == Axis::horizontal) {
    if (input && input->onEnd) input->onEnd(false);
  }
  axis_ = Axis::undecided;
}

void CompletionSwipeInputView::update(double x, double y) {
  if (axis_ == Axis::undecided) {
    if (std::max(std::fabs(x), std::fabs(y)) < swipe::kAxisDistance) return;
    // A tie is taken as up and down, so a diagonal start leaves the card alone.
    axis_ = std::fabs(x) > std::fabs(y) ? Axis::horizontal : Axis::vertical;
  }
  if (axis_ == Axis::horizontal && input && input->onChange) input->onChange(startOffset_ + x);
}

bool CompletionSwipeInputView::keyDown(ui::Key key) {
  if (key != ui::Key::escape) return false;
  // Escape cancels: a swipe under way or an open card shuts, and a row at rest stays so.
  if (input && input->onEnd) input->onEnd(true);
  return true;
}

bool CompletionSwipeInputView::scrollWheel(const ui::ScrollEvent& event) {
  if (event.momentumPhase != ui::ScrollPhase::none) {
    // The glide after a sideways swipe would move the card on: it is swallowed. Any other
    // glide is the list's.
    return suppressWheelMomentum_;
  }
  if (!wheelActive_ || event.phase == ui::ScrollPhase::began) {
    wheelActive_ = true;
    suppressWheelMomentum_ = false;
    startOffset_ = currentOffset();
    translation_ = {};
    axis_ = Axis::undecided;
  }
  translation_.width += event.dx;
  translation_.height += event.dy;
  update(translation_.width, translation_.height);
  // Until the gesture has gone sideways the list scrolls with it too.
  const bool kept = axis_ == Axis::horizontal;
  wheelEnd_.reset();
  if (event.phase == ui::ScrollPhase::ended || event.phase == ui::ScrollPhase::cancelled) {
    suppressWheelMomentum_ = kept;
    if (kept && input && input->onEnd) input->onEnd(event.phase == ui::ScrollPhase::cancelled);
    wheelActive_ = false;
    axis_ = Axis::undecided;
    return kept;
  }
  if (event.phase != ui::ScrollPhase::none) return kept;
  // A wheel has no end of its own: it has ended once it rests.
  wheelEnd_ = platform::scheduleTimer(platform::mainQueue(), platform::seconds(swipe::kWheelEndDelay), false,
                                      [weak = weak_from_this()] {
                                        if (auto self = weak.lock()) self->endWheel();
                                      });
  return kept;
}

void CompletionSwipeInputView::endWheel() {
  wheelEnd_.reset();
  suppressWheelMomentum_ = axis_ == Axis::horizontal;
  if (axis_ == Axis::horizontal && input && input->onEnd) input->onEnd(false);
  wheelActive_ = false;
  axis_ = Axis::undecided;
}

void CompletionSwipeInputView::leftWindow() { wheelEnd_.reset(); }

ui::View completionSwipeInput(CompletionSwipeInput input) {
  return ui::component("CompletionSwipeInput", [input = std::move(input)](ui::Component& c) {
    const auto view = *c.state("view", std::make_shared<CompletionSwipeInputView>());
    view->input = input;
    c.onDisappear([view] { view->leftWindow(); });
    ui::InputHandlers handlers;
    handlers.pointer = [view](const ui::PointerEvent& e) {
      switch (e.phase) {
        case ui::PointerPhase::down: view->mouseDown(e.location); break;
        case ui::PointerPhase::dragged: view->mouseDragged(e.location); break;
        case ui::PointerPhase::up: view->mouseUp(e.location); break;
        case ui::PointerPhase::moved: break;
      }
    };
    // Each event of a gesture over the row comes here first; what the row does not keep goes
    // on to the list around it.
    handlers.scrollFirst = [view](const ui::ScrollEvent& e, ui::Point) { return view->scrollWheel(e); };
    // Keys reach the row last pressed.
    handlers.acceptsFocus = true;
    handlers.key = [view](ui::Key key) { return view->keyDown(key); };
    return ui::fillRect(ui::Color::clear()).contentShape(ui::Shape::rectangle()).onInput(std::move(handlers));
  });
}

}  // namespace notchbar
