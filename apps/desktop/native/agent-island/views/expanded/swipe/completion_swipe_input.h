#pragma once
// The transparent layer over a swipeable card that reads the gestures itself: a mouse drag, a
// trackpad or wheel scroll, a click and Escape. A gesture's direction is decided once it has
// moved 6 points: sideways when it went further across than up and down. Only a sideways one
// moves the card; one that went up and down first never does. A scroll goes on to the list
// around the row too until it has gone sideways, and then stays with the card. A phase-less
// wheel ends 0.15 s after its last tick. Escape, once the row has been pressed, cancels.

#include <functional>
#include <memory>
#include <optional>

#include "platform/runloop.h"
#include "ui/geometry.h"
#include "ui/input.h"
#include "ui/view.h"

namespace notchbar {

struct CompletionSwipeInput {
  // The card's offset now, where a gesture starts: asked when a gesture needs it, so that a
  // layer built once serves every frame of the card's moves.
  std::function<double()> offset;
  std::function<void(double)> onChange;          // the offset the gesture proposes
  std::function<void(bool cancelled)> onEnd;     // the gesture ended, or was cancelled
  std::function<void(double x)> onClick;         // a click, at x in the row from its left edge
};

// What the layer keeps between events. Main thread only.
class CompletionSwipeInputView : public std::enable_shared_from_this<CompletionSwipeInputView> {
 public:
  enum class Axis { undecided, horizontal, vertical };

  std::optional<CompletionSwipeInput> input;

  void mouseDown(ui::Point location);
  void mouseDragged(ui::Point location);
  void mouseUp(ui::Point location);
  // Whether the row keeps the event; one it does not keep goes on to the list as well.
  bool scrollWheel(const ui::ScrollEvent& event);
  // Whether it took the key: Escape cancels a gesture or closes an open card.
  bool keyDown(ui::Key key);
  // The layer left the tree: a pending wheel end is dropped.
  void leftWindow();

  Axis axis() const { return axis_; }

 private:
  void update(double x, double y);
  void endWheel();
  double currentOffset() const { return input && input->offset ? input->offset() : 0; }

  std::optional<ui::Point> origin_;
  double startOffset_ = 0;
  ui::Size translation_{};
  Axis axis_ = Axis::undecided;
  bool wheelActive_ = false;
  bool suppressWheelMomentum_ = false;
  std::unique_ptr<platform::Timer> wheelEnd_;
};

// The layer as a view filling what it is offered.
ui::View completionSwipeInput(CompletionSwipeInput input);

}  // namespace notchbar
