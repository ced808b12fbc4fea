#pragma once
// Pointer, scroll, key and drop input as a view host (ui/view_host.h) hands it to its views.
// Locations are in points; a handler is told them in its own view's space (from its top-left
// corner, with the scales and rotations above it undone).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "ui/geometry.h"

namespace ui {

enum class PointerPhase { down, dragged, up, moved };

struct PointerEvent {
  PointerPhase phase = PointerPhase::moved;
  Point location;
  int clickCount = 1;
};

enum class ScrollPhase { none, mayBegin, began, changed, ended, cancelled };

struct ScrollEvent {
  Point location;
  double dx = 0;
  double dy = 0;
  ScrollPhase phase = ScrollPhase::none;          // fingers on the trackpad
  ScrollPhase momentumPhase = ScrollPhase::none;  // the glide after they lift
  bool precise = true;                            // trackpad rather than a notched wheel
};

enum class Key { returnKey, escape, deleteBackward, leftArrow, rightArrow };

// The modifier keys held with a key that change what it does.
struct KeyModifiers {
  bool shift = false;    // extends a selection
  bool command = false;  // to the start or end of the line
};

// The editing commands a window's menu sends to the text view with the focus (Command-A, -C,
// -X and -V).
enum class EditCommand { selectAll, copy, cut, paste };

struct DragValue {
  Point startLocation;
  Point location;
  Size translation() const { return {location.x - startLocation.x, location.y - startLocation.y}; }
};

// A drag that starts once the pointer has moved `minimumDistance` from where it went down.
struct DragGesture {
  double minimumDistance = 10;
  std::function<void(const DragValue&)> onChanged{};
  std::function<void(const DragValue&)> onEnded{};
};

// A place plain text may be dropped on.
struct DropTarget {
  std::function<void()> entered{};
  std::function<void(Point)> updated{};
  std::function<void()> exited{};
  // Takes the dropped text; false refuses it.
  std::function<bool(const std::string&, Point)> perform{};
};

enum class DropPhase { entered, updated, exited, perform };

struct DropEvent {
  DropPhase phase = DropPhase::updated;
  Point location;
  std::string text;
};

// A command of a context menu or an accessibility action.
struct Command {
  std::string title;
  std::function<void()> action{};
};

// Everything a view may answer; a view host asks the innermost view under the pointer that has
// a handler for the event, and for a drag or a press keeps asking the view it went down on.
struct InputHandlers {
  std::function<void(Point)> tap{};
  std::function<void(bool)> hover{};
  std::function<void(std::optional<Point>)> continuousHover{};
  std::optional<DragGesture> drag{};
  std::function<void(const ScrollEvent&, Point)> scroll{};
  std::function<bool(Key)> key{};
  std::optional<DropTarget> drop{};
  // The whole pointer stream (down, dragged, up, moved), as a view of the underlying toolkit
  // embedded in the tree receives it.
  std::function<void(const PointerEvent&)> pointer{};
  // Typed text, for a view that takes it: the one last pressed on, or else the first that asks
  // for focus. Keys (with their modifiers) and editing commands go to it before any other view,
  // and it is told when it gains and loses the focus.
  std::function<void(const std::string&)> typed{};
  std::function<bool(Key, KeyModifiers)> textKey{};
  std::function<bool(EditCommand)> editCommand{};
  std::function<void(bool)> focus{};
  bool autofocus = false;
  std::optional<platform::cursor::StandardCursor> cursor{};  // shown while the pointer is over the view
  std::vector<Command> contextMenu{};           // offered by a secondary click on the view
  std::vector<Command> accessibilityActions{};  // offered by the view to assistive technology
};

}  // namespace ui
