#pragma once
// Moves what a view host shows from one laid-out tree to the next: views of one identity are
// interpolated between their two placements, views that come or go play their transitions.
// Internal to the kit.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "ui/internal/leaving_hold.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/internal/stepped_timeline_node.h"

namespace ui {

class Animator {
 public:
  // Shows `target` from now on, moving there from what is shown at `now` with the animation
  // `transaction` and the views' own rules give each change.
  void retarget(std::shared_ptr<const RenderTree> target, const Transaction& transaction, platform::MonoTime now);
  // The tree as it is shown at `now`; animations that have finished by then are forgotten.
  // Whoever holds it may call back into the host meanwhile (input handlers do).
  std::shared_ptr<const RenderNode> present(platform::MonoTime now);
  // Whether what is shown changes with time: views on their way somewhere, or stepped timelines.
  bool isAnimating() const { return isMoving() || !timelines_.empty(); }
  // Whether views are on their way somewhere, which moves them at every frame of the display.
  bool isMoving() const { return !tracks_.empty() || !ghosts_.empty(); }
  // When the first stepped timeline shown enters its next step after `now`, or a view drawn from
  // the clock its next step drawn otherwise; none without one.
  std::optional<platform::MonoTime> nextStepAfter(platform::MonoTime now) const;
  // The completions of the transactions whose animations have all finished (or were taken
  // over) by the last retarget or present, for the host to call.
  std::vector<std::function<void()>> takeCompletions();
  // The views that left at the retargets since last asked and play their removal, each with the
  // nodes it holds meanwhile: no layout asks those again.
  std::vector<std::shared_ptr<const LeavingViews>> takeLeaving() { return std::exchange(leaving_, {}); }

  // What the last retarget looked at and the last frame presented made its own: the views of
  // either tree walked through (paired side by side, indexed, or looked into for what left), the
  // views whose placements were compared, and whether the trees had to be indexed whole (a view
  // moved from one parent to another).
  // And the values of moving views that the last frame worked out from their animations (where
  // they stand, and whether they have settled): a view that only moves works out its place.
  struct Stats {
    int viewsWalked = 0;
    int viewsVisited = 0;
    bool indexedWhole = false;
    int viewsPresented = 0;
    int valuesWorkedOut = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  // The identities from the root down to a view, the view's own last: the way a frame follows to
  // reach it without looking at the rest of the tree.
  using Way = std::vector<ViewId>;
  // The work of one retarget.
  class Pass;

  // One view's values on their way to `target`: each is target + what is left of its
  // displacement x0, which set out with velocity v0.
  // What waits for the tracks that hold it to go.
  struct Completion {
    std::vector<std::function<void()>> calls;
  };
  struct Track {
    Animation animation;
    platform::MonoTime start;
    std::vector<double> target, x0, v0;
    std::shared_ptr<Completion> completion{};
    Way way{};  // to its view in the target
  };
  // A removed view, drawn until its removal has played.
  struct Ghost {
    ViewId parent = 0;
    std::size_t index = 0;
    RenderNode node;
    std::shared_ptr<const LeavingViews> owner;  // what its views were placed from
    Track track;
    Way parentWay{};  // to the view it is drawn under
  };
  // A stepped timeline of the tree shown, shown at its step whenever a frame is presented, or a
  // view drawn from the clock in steps (Node::nextRedrawAfter).
  struct Timeline {
    ViewId id = 0;
    const Node* node = nullptr;
    Way way;
  };

  static std::vector<double> channels(const RenderNode& n);
  // Sets the values and builds again what the view builds from its own numbers.
  static void apply(RenderNode& n, const std::vector<double>& values);
  // `workedOut`, where given, counts the values worked out from the animation.
  static std::vector<double> valueAt(const Track& t, platform::MonoTime now, int* workedOut = nullptr);
  static std::vector<double> velocityAt(const Track& t, platform::MonoTime now);
  static bool finished(const Track& t, platform::MonoTime now, int* workedOut = nullptr);
  // Whether `t` moves its view's place (not only its size, opacity or colours).
  static bool movesPlace(const Track& t);
  // The views on the ways to the tracked views, the timelines and the parents of the ghosts of the
  // tree shown, worked out again when these change.
  const std::unordered_set<ViewId>& ways();
  // Sets the ways of the tracks and of the ghosts' parents from where their views are in `root`,
  // found by walking it whole.
  void findWays(const RenderNode& root);
  void presentAlong(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath);
  // The same, with the opacities below worked out again on the way (refreshOpacity), `parent`
  // the opacity above `n`: one walk down the ways for a frame shown.
  void presentShown(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath, double parent);
  // The opacities below `n`, worked out again where a moved view or one above it changed them.
  static void refreshOpacity(RenderNode& n, double parent, const std::unordered_set<ViewId>& onPath);
  void addGhosts(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath);

  // Whether `n` is a stepped timeline of the tree shown.
  bool isTimeline(const RenderNode& n) const;
  // Shows at `n` what moves there at `now`: its track's values, its timeline's step.
  void presentAt(RenderNode& n, platform::MonoTime now);

  std::shared_ptr<const RenderTree> target_;
  std::unordered_map<ViewId, Track> tracks_;
  // The stepped timelines of the target.
  std::vector<Timeline> timelines_;
  std::vector<Ghost> ghosts_;
  // The keys the rules of the target watch, by the view of each: a rebuild
  // that keeps a branch as it was placed keeps its keys without a look at it.
  std::unordered_map<ViewId, std::any> keys_;
  // The views on the ways, worked out for a tree (held weakly, so a later tree at the same
  // address is not taken for it) and a count of tracks and ghosts; `ways` counts the times they
  // were worked out. Without ghosts and timelines, the tracks' ways they were worked out from, by
  // view: a new tree whose tracks go the same ways (a rebuild beside what moves) keeps them.
  struct Paths {
    std::weak_ptr<const RenderTree> tree;
    std::size_t tracks = 0;
    std::size_t ghosts = 0;
    std::unordered_set<ViewId> onPath;
    std::uint64_t ways = 0;
    bool tracksAlone = false;  // worked out from tracks alone, with no ghost nor timeline
    std::vector<std::pair<ViewId, Way>> trackWays;
  };
  // Whether the ways were worked out from the tracks alone, and the tracks alone go the very
  // ways they went then.
  bool sameWays() const;
  Paths paths_;
  // The last trees shown while nothing came or went, and the ways they were shown along. Two, so
  // that while whoever draws holds the last one, the one before is free to show the next frame.
  struct Frame {
    std::shared_ptr<RenderNode> root;
    std::uint64_t ways = 0;
  };
  std::array<Frame, 2> frames_;
  std::size_t nextFrame_ = 0;
  std::vector<std::shared_ptr<Completion>> completions_;
  std::vector<std::shared_ptr<const LeavingViews>> leaving_;
  Stats stats_;
};

}  // namespace ui
