#pragma once
// What a window shows, as the window system reaches it. The window holds one content; the
// content draws itself, describes itself for tests, says where it takes the pointer, and is
// handed the pointer, scroll and key events that reach the window. A view toolkit's hosting
// view implements it. Main thread only, but for its hit region.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/clock.h"
#include "platform/content_accessibility.h"
#include "platform/content_help.h"
#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/event_monitors.h"
#include "platform/screens.h"

namespace platform::app {

// Pixels to draw into: premultiplied 32-bit ARGB in native byte order, `stride` bytes per row.
struct PixelBuffer {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

enum class PointerPhase { down, dragged, up, moved, exited };

// Locations in the content's space: points from its top left, y down.
struct ContentPointer {
  PointerPhase phase = PointerPhase::moved;
  Point location{};
  events::MouseButton button = events::MouseButton::left;
};

struct ContentScroll {
  Point location{};
  double dx = 0;
  double dy = 0;
  // A trackpad's phases, as the event carries them; none for a notched wheel.
  events::ScrollPhase phase = events::ScrollPhase::none;
  events::ScrollPhase momentumPhase = events::ScrollPhase::none;
};

// Where a content takes the pointer, as the window server reads it: on whatever thread routes
// an event, while the content goes on changing on the main thread. The content publishes a new
// test whenever what it shows changes. A test reads only what it holds itself (never the
// content) and takes no lock. It runs under the region's own lock, so the test it replaces is
// never destroyed while it runs: the publisher destroys it, on its own thread, after the swap.
// Lock order: whatever lock the reader holds (the window server's), then the region's.
class HitRegion {
 public:
  // Points in the content's space: from its top left, y down.
  using Test = std::function<bool(Point)>;

  // Whether the content takes the pointer at `p`: everywhere until it publishes a test.
  bool contains(Point p) const {
    const std::lock_guard lock(mutex_);
    return !test_ || test_(p);
  }
  void publish(Test test) {
    {
      const std::lock_guard lock(mutex_);
      std::swap(test_, test);
    }
    // `test` holds the one replaced, destroyed here, outside the lock.
  }

 private:
  mutable std::mutex mutex_;
  Test test_;
};

// A drag that another application started, carrying plain text, as it reaches the content
// under it (drag_session.h): over a point, gone elsewhere or given up, or dropped at a point.
enum class DraggingPhase { moved, exited, dropped };

struct ContentDragging {
  DraggingPhase phase = DraggingPhase::moved;
  Point location{};  // the content's space; unused when the drag left
  std::string text;  // what the drag offers as plain text
};

// How a content moves to a size it prefers: over `duration`, having come `progress(f)` of the
// way at each fraction f of it (0 at the start, 1 at the end; a spring may overshoot).
struct ContentMotion {
  Duration duration{};
  std::function<double(double)> progress;
};

// A size a content prefers, and how the change that brought it moves (none: at once).
struct PreferredContentSize {
  Size size{};
  std::optional<ContentMotion> motion;
};

class WindowContent {
 public:
  virtual ~WindowContent() = default;
  // The window gives the content its size and appearance; the content asks for another size
  // only by preferring one (below).
  virtual void setSize(Size size) = 0;
  virtual void setAppearance(Appearance appearance) = 0;
  // What it shows now, for tests.
  virtual base::Json dump() const = 0;
  // Draws what it shows now over the buffer's pixels, `scale` pixels per point. Called on the
  // main thread only, as every other call here but hitRegion's reading: a content made with the
  // view kit keeps, from one frame to the next, its layers, its shapes' and symbols' pixels, its
  // shadows' masks and its texts' settings and glyphs' pixels (the host's frame memory), and the
  // extents of its placed views, none of them locked. A port that draws on another thread must
  // hand it the main thread's turn, not call it alongside.
  virtual void draw(const PixelBuffer& buffer, double scale) const = 0;
  // Where it takes the pointer (its hit-test mask). Any thread may read it; it lives as long as
  // the content.
  virtual const HitRegion& hitRegion() const = 0;
  virtual void pointer(const ContentPointer& event) = 0;
  virtual void scroll(const ContentScroll& event) = 0;
  // A key event that reached the window while it was key; whether the content took it.
  virtual bool key(const InputEvent& event) = 0;
  // A drag from another application: while it moves, whether a view under it takes drops;
  // for the drop, whether the view under it took it. A content that takes no drops says no.
  virtual bool dragging(const ContentDragging& /*event*/) { return false; }
  // The cursor it asks for at `p`; none leaves the arrow.
  virtual std::optional<cursor::StandardCursor> cursorAt(Point p) const = 0;
  // The help of the view under `p`, which the window system shows as a tooltip once the
  // pointer rests there; none shows no tooltip.
  virtual std::optional<ContentHelp> helpAt(Point /*p*/) const { return std::nullopt; }
  // The size it would take if its window let it choose; none when it leaves its size to the
  // window. A window that follows its content takes it (app_window.h).
  virtual std::optional<Size> preferredSize() const { return std::nullopt; }
  // The window showing it sets `changed`, told on the main thread of each new preferred size
  // as soon as the content has it; the window may resize the content from there. A content
  // that prefers none never calls it.
  virtual void setOnPreferredSize(std::function<void(const PreferredContentSize&)> /*changed*/) {}
  // What it offers assistive technology, published as what it shows changes. Any thread may
  // read it; it lives as long as the content. A content made of no views offers nothing.
  virtual const AccessibilityPublication& accessibility() const {
    static const AccessibilityPublication nothing;
    return nothing;
  }
  // Performs `action` of the element at `path` (child indices from the top level) of the tree
  // it shows now; false when there is no such element or it has no such action. Main thread.
  virtual bool performAccessibilityAction(const std::vector<std::size_t>& /*path*/, std::string_view /*action*/) {
    return false;
  }
  // The frame of the element labelled `label`, in the content's space, as assistive technology
  // reads it.
  std::optional<Rect> frameOfLabel(std::string_view label) const {
    return app::frameOfLabel(*accessibility().elements(), label);
  }
};

}  // namespace platform::app
