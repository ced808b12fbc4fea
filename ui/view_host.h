#pragma once
// A living view tree: what a window or panel shows. The host keeps the last laid-out tree, the
// state of its components by identity (ui/component.h) and the animations between one tree
// and the next, which run on the platform clock (so a virtual clock moves them in tests). It
// builds the tree again whenever a component's state or an observable it was asked to watch
// changes: all the changes of one turn of the main run loop make one rebuild. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/json.h"
#include "ui/animation.h"
#include "ui/environment.h"
#include "ui/input.h"
#include "ui/observable.h"
#include "ui/render.h"
#include "ui/view.h"

typedef struct _cairo cairo_t;

namespace ui {

// What a host tells whoever sizes it: nothing (the default), the size its content takes when
// offered none (its ideal size), or the height it takes at the width it has.
enum class PreferredSizing { none, ideal, heightAtWidth };

// What a host keeps from one rebuild and frame to the next. A maintainer who finds a picture
// wrong draws without it, or checks it, with no change to the program.
enum class Reuse {
  kept,     // all the kit keeps: the default
  none,     // nothing: every tree laid out afresh, every frame drawn afresh
  checked,  // kept, and every frame drawn afresh beside the kept one and compared (setOnDrawnApart)
};
// `none` where TAVIK_UI_NO_REUSE=1 is set, else `checked` where TAVIK_UI_CHECKED=1 is, else `kept`.
Reuse reuseFromEnvironment();

// A new preferred size, with the animation of the change that brought it (none: at once).
struct PreferredSizeChange {
  Size size;
  std::optional<Animation> animation;
};

class ViewHost {
 public:
  // Builds and lays out `root` at once, keeping what reuseFromEnvironment() says.
  ViewHost(View root, Size size, Environment environment = {});
  ~ViewHost();
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  void setRoot(View root, const Transaction& transaction = {});
  // Lays the content out at the new size at once, without animation.
  void setSize(Size size);
  void setEnvironment(Environment environment);
  Size size() const;

  // Rebuilds whenever `observable` changes, for the host's lifetime, with the transaction the
  // change was made with.
  void observe(const Observable& observable);
  // Asks for a rebuild in a later turn of the run loop; changes it brings are made with
  // `transaction`.
  void invalidate(const Transaction& transaction = {});
  // Makes `change` (which changes state or observables) with `animation`; hands back what
  // `change` returns.
  template <class Change>
  std::invoke_result_t<Change&> withAnimation(Animation animation, Change&& change) {
    if constexpr (std::is_void_v<std::invoke_result_t<Change&>>) {
      change();
      animateChanges(Transaction{std::move(animation), false});
    } else {
      auto result = change();
      animateChanges(Transaction{std::move(animation), false});
      return result;
    }
  }
  // The same, with `completion` run once what it changed has finished moving.
  template <class Change>
  void withAnimation(Animation animation, Change&& change, std::function<void()> completion) {
    change();
    invalidate(Transaction{std::move(animation), false, {std::move(completion)}});
  }
  // Makes the changes of this turn with `transaction`, building again only what they changed.
  void animateChanges(const Transaction& transaction);
  // Makes a rebuild that was asked for now instead of in a later turn.
  void flush();
  // Makes `change` and builds what it changed before returning, without asking the main queue
  // for a later turn: for an owner that applies an update in the block that brought it, so the
  // update is shown after that one block. Changes made inside are built together, with the
  // transactions they were made with.
  template <class Change>
  void buildNow(Change&& change) {
    holdBuilds();
    change();
    releaseBuilds();
  }
  bool isAnimating() const;
  // Whether views are on their way somewhere (springs, timed curves, transitions of views that
  // come or go): what they hold goes once they arrive. Stepped timelines alone are not moving.
  bool isMoving() const;
  // Works out the preferred size `sizing` asks for with each layout, and tells `changed` of
  // each new one at the end of the rebuild that brought it (so whoever follows it sees the
  // page it was worked out for); `changed` may resize the host. Nothing is told, and nothing
  // wakes, while it stays the same.
  void setPreferredSizing(PreferredSizing sizing, std::function<void(const PreferredSizeChange&)> changed);
  // The one the last layout worked out; none without a sizing.
  std::optional<Size> preferredSize() const;
  // What the last rebuild's layout cost; nothing when it kept the tree placed before.
  LayoutStats lastLayoutStats() const;
  // What the last rebuild's resolving cost: the components it looked at (kept or built again),
  // the bodies it ran, and the views it made to hold what those bodies built (views kept from
  // the last build are not made again).
  struct BuildStats {
    int componentsVisited = 0;
    int bodiesRun = 0;
    int viewsMade = 0;
  };
  BuildStats lastBuildStats() const;
  // What moving from one tree to the next cost: at the last rebuild, the views of either tree
  // walked through and those whose placements were compared, and whether the trees had to be
  // indexed whole; at the last frame, the views it made its own to show moving values.
  struct MotionStats {
    int viewsWalked = 0;
    int viewsCompared = 0;
    bool indexedWhole = false;
    int viewsPresented = 0;
  };
  MotionStats lastMotionStats() const;
  // What the last frame drawn (draw) cost.
  DrawStats lastDrawStats() const;
  // Gives back what the host keeps for views that are gone: for its owner to call once the host
  // has been idle a while, as the next layout may be far off. A host whose views are still lays
  // its tree out once more, keeping only what that layout asks, in new storage; what it shows
  // stays as it is.
  void giveBackMemory();
  // What the host keeps of layout: the views whose answers it keeps, the slots kept for them,
  // free ones included, and the answers kept.
  struct LayoutMemory {
    std::size_t viewsKept = 0;
    std::size_t slots = 0;
    std::size_t answers = 0;
  };
  LayoutMemory layoutMemory() const;
  // What the host keeps from here on; the next rebuild lays out afresh.
  void setReuse(Reuse reuse);
  Reuse reuse() const;
  // While checked: called after each frame drawn (draw, onto an image surface) whose pixels
  // differ from the same frame drawn afresh. Without it, a frame further apart than a layer
  // rounds an edge (two levels) is told on standard error.
  void setOnDrawnApart(std::function<void(const DrawnApart&)> apart);
  // The last checked frame against the same frame drawn afresh; nothing apart when none was checked.
  DrawnApart lastDrawnApart() const;
  // Called on the main queue after each rebuild and at each frame while something moves.
  void setOnFrame(std::function<void()> onFrame);
  // Called on the main thread with the placed tree shown, now and whenever that changes (each
  // rebuild, and each frame while something moves). A shown tree never changes, so whoever
  // keeps it may read it on any thread; a window's content publishes its hit region from it.
  void setOnPresented(std::function<void(std::shared_ptr<const RenderNode>)> onPresented);

  // What is shown at this moment of the platform clock, mid-animation included: the render-tree
  // dump (as RenderTree::dump), pixels and PNG files.
  base::Json dump() const;
  void draw(cairo_t* cr, double scale) const;
  // Where what the host shows now is drawn otherwise than in the last frame it drew (draw), its
  // edges on whole device pixels at `scale`: what a window whose pixels still hold that frame
  // draws again, through a clip to it, keeping the rest. While only views drawn from the clock
  // change, it is their drawings' bounds; empty when nothing changed; the whole host when it
  // cannot tell (a first frame, a rebuild, views moving or shown at another step).
  Rect damage(double scale) const;
  Bitmap rasterize(double scale) const;
  bool writePng(const std::string& path, double scale, std::string* error = nullptr) const;

  // Input at points of the host's space, routed to the views shown now (ui/input.h). Key and
  // drop answer whether a view took them.
  void pointer(const PointerEvent& event);
  void scroll(const ScrollEvent& event);
  bool key(Key key, KeyModifiers modifiers = {});
  // Typed text and editing commands, for the text field with the focus.
  bool type(const std::string& text);
  bool command(EditCommand command);
  // The context menu a secondary click at `p` opens, and the accessibility actions of the views
  // labelled `label`; their actions may be called while the host lives.
  std::vector<Command> contextMenu(Point p);
  // The cursor the views ask for at `p`; none where they leave it to the window.
  std::optional<platform::cursor::StandardCursor> cursorAt(Point p);
  std::vector<Command> accessibilityActions(const std::string& label);
  bool drop(const DropEvent& event);
  // A press is dragging a view's text (View::onDrag) that is not yet dropped: Escape now
  // cancels the drag, so whoever handles keys before the views lets it through.
  bool isDraggingItem() const;

  class Impl;

 private:
  void holdBuilds();
  void releaseBuilds();

  std::shared_ptr<Impl> impl_;
};

}  // namespace ui
