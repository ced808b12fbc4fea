#pragma once
// Hands a view host's input to the views of what it shows: a press, its drag and its release
// to the views it went down on, hover to the views the pointer enters and leaves, scrolling
// and drops to the innermost view under the pointer that takes them, typing to the text view
// with the focus, keys to it and then to the first view that uses them. Internal to the kit.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/runloop.h"

#include "ui/input.h"
#include "ui/internal/node.h"

namespace ui {

class InputRouter {
 public:
  void pointer(const RenderNode& root, const PointerEvent& event);
  // What the host shows changed (a rebuild): a gesture whose view left ends where it was last,
  // and the text views that gained or lost the focus are told.
  void treeChanged(const RenderNode& root);
  void scroll(const RenderNode& root, const ScrollEvent& event);
  bool key(const RenderNode& root, Key key, KeyModifiers modifiers = {});
  bool type(const RenderNode& root, const std::string& text);
  bool command(const RenderNode& root, EditCommand command);
  // Tells the text views that gained or lost the focus since the last call.
  void updateFocus(const RenderNode& root);
  // The cursor of the innermost view under `p` that sets one.
  std::optional<platform::cursor::StandardCursor> cursorAt(const RenderNode& root, Point p) const;
  // The context menu of the innermost view under `p` that has one.
  std::vector<Command> contextMenu(const RenderNode& root, Point p) const;
  // The actions of the views labelled `label` (by a label on them or just around them).
  std::vector<Command> accessibilityActions(const RenderNode& root, const std::string& label) const;
  bool drop(const RenderNode& root, const DropEvent& event);
  // A press has started dragging a view's text (View::onDrag) and it is not yet dropped or
  // cancelled.
  bool carriesItem() const { return carried_.has_value(); }
  // What is shown moved under a resting drag (a rebuild or an animation frame): the drop target
  // is the one under it now, as a system's periodic drag updates find it.
  void carryOn(const RenderNode& root);

 private:
  struct Press {
    ViewId id = 0;
    InputHandlers handlers;
  };
  // A drag that may take the press, and what it has seen, in its coordinate space.
  struct Drag {
    Press press{};
    Point start{};
    Point last{};
    bool failed = false;
    struct Sample {
      platform::MonoTime time;
      Point location;
    };
    std::deque<Sample> samples{};
    DragValue value(platform::MonoTime now, Point location);
  };
  void hover(const std::vector<HitStep>& path);
  const RenderNode* focusTarget(const RenderNode& root) const;
  void dragged(const RenderNode& root, Point p, platform::MonoTime now);
  // Starts carrying the press's source text, or carries it on, over the drop targets at `p`.
  void carry(const RenderNode& root, Point p);
  void endDrags(const RenderNode* root, std::optional<Point> p, platform::MonoTime now);

  std::optional<Press> tap_, stream_;
  std::vector<Drag> drags_;  // in the order they are asked; the winner alone once one started
  bool dragging_ = false;
  Point pressedAt_{};  // in the host's space
  std::unordered_map<ViewId, InputHandlers> hovered_;
  std::optional<Press> scrollTarget_;
  // The view that sees the gesture's events first (InputHandlers::scrollFirst), and whether it
  // has been looked for since the gesture began.
  std::optional<Press> firstScrollTarget_;
  bool firstScrollChosen_ = false;
  std::optional<ScrollEvent> heldScrollStart_;  // a beginning without motion, until its direction shows
  std::optional<Press> dropTarget_;
  std::optional<Press> dragSource_;    // the press's source of dragged text, until it moves far enough
  std::optional<std::string> carried_;  // the text being dragged over the drop targets
  Point carriedAt_{};                   // where it was last, in the host's space
  std::optional<ViewId> focused_;
  std::optional<Press> toldFocused_;
};

}  // namespace ui
