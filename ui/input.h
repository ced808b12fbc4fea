#pragma once
// Pointer, scroll, key and drop input as a view host (ui/view_host.h) hands it to its views.
// Locations are in points; a handler is told them in its own view's space (from its top-left
// corner, with the scales and rotations above it undone).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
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

// Where a gesture's locations are measured from: the view's own top-left corner, an ancestor
// named with View::coordinateSpace, or the host's space (the window's content). Each location is
// measured in the space as it is placed when the event comes, so a dragged view that moves
// through layout (a row being reordered) keeps a steady translation in its list's space; in its
// local space a view that follows the pointer sees the pointer stand still.
struct CoordinateSpace {
  enum class Kind { local, named, window };
  Kind kind = Kind::local;
  std::string name;
  static CoordinateSpace local() { return {}; }
  static CoordinateSpace named(std::string name) { return {Kind::named, std::move(name)}; }
  static CoordinateSpace window() { return {Kind::window, {}}; }
  friend bool operator==(const CoordinateSpace&, const CoordinateSpace&) = default;
};

// How far a drag would glide after release: its velocity decays as a scroll view's momentum
// does, by a factor of 0.998 every millisecond, which carries it velocity × 0.499 s further.
inline constexpr double kDragGlideSeconds = 0.998 / (1 - 0.998) / 1000;

// How far a press on a source of dragged text (View::onDrag) moves before its text is dragged.
inline constexpr double kDragItemDistance = 4;

struct DragValue {
  platform::MonoTime time{};  // of the event it reports, on the platform clock
  Point startLocation;
  Point location;
  // Points per second, over the pointer's last tenth of a second (zero after it rested longer).
  Size velocity;
  // Where the drag would come to rest if it glided on from here.
  Point predictedEndLocation;
  Size translation() const { return {location.x - startLocation.x, location.y - startLocation.y}; }
};

// Which of the drags on the views under a press takes it. Those on the path are asked in
// order: high-priority ones from the outermost in, then the others from the innermost out. The
// first that has moved its minimum distance along its axis wins; one that moved its minimum
// distance across its axis gives up, and one that has not moved that far yet holds those after
// it back.
enum class GesturePriority { normal, high };

// A drag that starts once the pointer has moved `minimumDistance` from where it went down (and,
// with an `axis`, mostly along it). Once a drag starts, the press is no tap.
struct DragGesture {
  double minimumDistance = 10;
  std::function<void(const DragValue&)> onChanged{};
  std::function<void(const DragValue&)> onEnded{};
  CoordinateSpace coordinateSpace{};
  std::optional<Axis> axis{};
  GesturePriority priority = GesturePriority::normal;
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
  // With an axis, the handler takes only scroll gestures that begin mostly along it, so a row's
  // sideways swipe and its list's vertical scrolling each reach their own view. A gesture
  // stays with the view it began on, its momentum included.
  std::optional<Axis> scrollAxis{};
  // Every scroll event of a gesture that began over the view, before any view around it, as a
  // view of the underlying toolkit embedded in the tree receives them; it answers whether it
  // kept the event. One it does not keep goes on as though the view took no scrolls (to the
  // `scroll` handlers around it), as such a view hands an event to the one that holds it.
  std::function<bool(const ScrollEvent&, Point)> scrollFirst{};
  std::function<bool(Key)> key{};
  std::optional<DropTarget> drop{};
  // Makes the view a source of plain text to drag (View::onDrag).
  std::function<std::string()> dragItem{};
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
  // Takes the focus when pressed, as a view that accepts first responder does, without taking
  // typed text: while it has the focus its `key` handler is asked first for every key, and no
  // other view hears a key it keeps. It hears no key while another view has the focus.
  bool acceptsFocus = false;
  std::optional<platform::cursor::StandardCursor> cursor{};  // shown while the pointer is over the view
  std::vector<Command> contextMenu{};           // offered by a secondary click on the view
  std::vector<Command> accessibilityActions{};  // offered by the view to assistive technology
  // Names this view's space for the gestures below it (CoordinateSpace::named).
  std::string coordinateSpace{};
};

}  // namespace ui
