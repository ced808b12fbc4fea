#pragma once
// Hands a view host's input to the views of what it shows: a press, its drag and its release
// to the views it went down on, hover to the views the pointer enters and leaves, scrolling
// and drops to the innermost view under the pointer that takes them, typing to the text view
// with the focus, keys to it and then to the first view that uses them. Internal to the kit.

#include <optional>
#include <unordered_map>

#include "ui/input.h"
#include "ui/node.h"

namespace ui {

class InputRouter {
 public:
  void pointer(const RenderNode& root, const PointerEvent& event);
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

 private:
  struct Press {
    ViewId id = 0;
    InputHandlers handlers;
  };
  void hover(const std::vector<HitStep>& path);
  const RenderNode* focusTarget(const RenderNode& root) const;

  std::optional<Press> tap_, drag_, stream_;
  Point dragStart_{};        // in the dragged view's space
  bool dragging_ = false;
  std::unordered_map<ViewId, InputHandlers> hovered_;
  std::optional<Press> dropTarget_;
  std::optional<ViewId> focused_;
  std::optional<Press> toldFocused_;
};

}  // namespace ui
