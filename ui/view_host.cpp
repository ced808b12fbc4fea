#include "ui/view_host.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/runloop.h"
#include "ui/internal/animator.h"
#include "ui/internal/draw/checked_drawing.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/font_registry.h"
#include "ui/internal/input_router.h"
#include "ui/internal/layout_reuse.h"
#include "ui/internal/node.h"
#include "ui/internal/preference_tracker.h"
#include "ui/internal/state_store.h"

namespace ui {

// Frames while something moves: as often as a 60 Hz display asks.
constexpr platform::Duration kFrameInterval = platform::seconds(1.0 / 60);

class ViewHost::Impl final : public detail::Invalidator, public std::enable_shared_from_this<Impl> {
 public:
  Impl(View root, Size size, Environment environment)
      : root_(std::move(root)), size_(size), environment_(std::move(environment)) {}

  void start() {
    store_ = std::make_unique<StateStore>(weak_from_this());
    rebuild();
  }

  void invalidate(const Transaction& t) override {
    store_->markAllDirty();
    schedule(t);
  }

  void invalidate(const Transaction& t, ViewId id) override {
    if (!store_->markDirty(id)) {
      store_->markAllDirty();
      freshLayout_ = true;
    }
    schedule(t);
  }

  // Asks for a rebuild that builds again what was marked, with `t` for the changes it brings.
  void schedule(const Transaction& t) {
    if (t.animation) pending_.animation = t.animation;
    pending_.disablesAnimations = pending_.disablesAnimations || t.disablesAnimations;
    pending_.completions.insert(pending_.completions.end(), t.completions.begin(), t.completions.end());
    dirty_ = true;
    if (scheduled_ || held_ > 0) return;
    scheduled_ = true;
    platform::mainQueue().async([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->rebuildIfDirty();
    });
  }

  void rebuildIfDirty() {
    scheduled_ = false;
    if (dirty_) rebuild();
  }

  void rebuild() {
    dirty_ = false;
    const Transaction transaction = std::exchange(pending_, Transaction{});
    const bool fresh = std::exchange(freshLayout_, false);
    store_->beginBuild();
    TreeResolver resolver(*store_, true);
    View resolved = resolver.resolve(root_, kRootId, environment_);
    // Built again as it was, the tree is shown as it was placed: nothing it shows can differ.
    std::shared_ptr<const RenderTree> tree = laidOut_;
    const std::uint64_t fonts = fonts::generation();
    const bool sameSetting = tree && tree->size() == size_ && laidOutIn_ == environment_ && laidOutFonts_ == fonts &&
                             reuse_ != Reuse::none;
    if (!fresh && sameSetting && laysOutAsBefore(resolved, tree->root(), *placed_, resolver)) {
      store_->keepBuiltDuringLayout();
      layoutStats_ = {};
    } else {
      // What the last layout worked out for the views both trees share answers again, unless
      // the size, environment or fonts it was worked out for have changed.
      if (!sameSetting) layoutMemory_ = std::make_unique<MeasureCache>();
      // Components a geometry reader built hang off no body: only laying out finds them again.
      if (tree && (tree->rootNode().holds & kHoldsBuiltContent)) store_->layoutMayHaveRemoved();
      tree = std::make_shared<const RenderTree>(RenderTree::layoutResolved(
          std::move(resolved), size_, environment_, &resolver, reuse_ == Reuse::none ? nullptr : &drawn_.texts,
          layoutMemory_.get(),
          tree && !fresh && sameSetting ? &tree->rootNode() : nullptr, idealProposal()));
      laidOut_ = tree;
      placed_ = std::make_unique<PlacedViews>(tree->rootNode());
      laidOutIn_ = environment_;
      laidOutFonts_ = fonts;
      layoutStats_ = tree->layoutStats();
    }
    preferred_ = tree->preferredSize();
    // At the width it has, whatever width the content takes inside it.
    if (preferred_ && sizing_ == PreferredSizing::heightAtWidth) preferred_->width = size_.width;
    std::vector<std::function<void()>> work = preferences_.collect(tree->rootNode());
    animator_.retarget(std::move(tree), transaction, platform::monotonicNow());
    ++retargets_;
    // Views that left are drawn while their removal plays, and laid out no more.
    for (const auto& left : animator_.takeLeaving())
      for (const auto& node : left->nodes()) layoutMemory_->forget(*node);
    for (auto& w : store_->endBuild()) work.push_back(std::move(w));
    for (auto& w : animator_.takeCompletions()) work.push_back(std::move(w));
    for (auto& w : work) w();
    const auto shown = presented();
    input_.treeChanged(*shown);
    frame(shown);
    tellPreferred(transaction);
  }

  // Lays the tree shown out once more into a new layout memory. What a burst of layouts kept for
  // the views that stay lies where those layouts left it, scattered over all the memory the burst
  // took, with answers to proposals no layout asks any more; a page that holds one answer stays
  // with the process however much around it was freed. Laid out afresh, the answers the tree
  // needs take new storage side by side, and the old go whole. Only a still tree: views on their
  // way somewhere are laid out again as they move.
  void layOutAfresh() {
    layoutMemory_ = std::make_unique<MeasureCache>();
    freshLayout_ = true;
    rebuild();
  }

  std::optional<Proposal> idealProposal() const {
    switch (sizing_) {
      case PreferredSizing::none: return std::nullopt;
      case PreferredSizing::ideal: return Proposal::unspecified();
      case PreferredSizing::heightAtWidth: return Proposal{size_.width, std::nullopt};
    }
    return std::nullopt;
  }

  // Tells of a preferred size that differs from the last one told, at the end of the rebuild
  // that worked it out.
  void tellPreferred(const Transaction& t) {
    if (!preferred_ || preferred_ == told_ || !onPreferred_) return;
    told_ = preferred_;
    // The listener may resize the host, which rebuilds: it is called on a copy.
    const auto changed = onPreferred_;
    changed(PreferredSizeChange{*preferred_, t.disablesAnimations ? std::nullopt : t.animation});
  }

  // The tree shown at this moment. What the animator presents follows from the tree it was last
  // given and the moment alone: a tree presented at the same moment since the last retarget, that
  // someone still holds (a window's content keeps what it was handed), is that very tree. So the
  // frame drawn after a rebuild draws the tree the rebuild presented, instead of copying the
  // views on the ways to moving views once more and working out anew where that copy's views draw.
  std::shared_ptr<const RenderNode> presented() {
    const platform::MonoTime now = platform::monotonicNow();
    if (lastShownAt_ == now && lastShownRetarget_ == retargets_) {
      if (auto shown = lastShown_.lock()) return shown;
    }
    std::shared_ptr<const RenderNode> shown = animator_.present(now);
    lastShown_ = shown;
    lastShownAt_ = now;
    lastShownRetarget_ = retargets_;
    return shown;
  }

  void frame(const std::shared_ptr<const RenderNode>& shown) {
    if (onPresented_) onPresented_(shown);
    handedOn_ = shown.get();
    handedOnRetarget_ = retargets_;
    scheduleFrames();
    if (onFrame_) onFrame_();
  }

  // Frames at the display's rate while views move; while only stepped timelines change, one at
  // the start of each of their steps; none at rest.
  void scheduleFrames() {
    auto tickLater = [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->tick();
    };
    if (animator_.isMoving()) {
      if (!timer_ || stepDue_) {
        timer_ = platform::scheduleTimer(platform::mainQueue(), kFrameInterval, true, tickLater);
        stepDue_.reset();
      }
      return;
    }
    const platform::MonoTime now = platform::monotonicNow();
    const std::optional<platform::MonoTime> due = animator_.nextStepAfter(now);
    if (!due) {
      timer_.reset();
      stepDue_.reset();
    } else if (!timer_ || stepDue_ != due) {
      timer_ = platform::scheduleTimer(platform::mainQueue(), *due - now, false, tickLater);
      stepDue_ = due;
    }
  }

  void tick() {
    const auto shown = presented();
    input_.carryOn(*shown);
    // A tree handed on before is not handed on again: while only views drawn from the clock
    // change, a step hands nothing on.
    if (onPresented_ && !(handedOn_ == shown.get() && handedOnRetarget_ == retargets_)) onPresented_(shown);
    handedOn_ = shown.get();
    handedOnRetarget_ = retargets_;
    scheduleFrames();
    if (onFrame_) onFrame_();
    for (auto& done : animator_.takeCompletions()) done();
  }

  View root_;
  Size size_;
  Environment environment_;
  // The last tree laid out, with the environment and fonts it was laid out with.
  std::shared_ptr<const RenderTree> laidOut_;
  std::unique_ptr<PlacedViews> placed_;
  Environment laidOutIn_;
  std::uint64_t laidOutFonts_ = 0;
  std::unique_ptr<StateStore> store_;
  DrawMemory drawn_;
  DrawStats drawStats_;
  Reuse reuse_ = reuseFromEnvironment();
  DrawnApart drawnApart_;
  std::function<void(const DrawnApart&)> onDrawnApart_;
  Animator animator_;
  // Retargets made so far, and the tree last presented: when, after which retarget. Held weakly, so
  // that a tree no one holds goes back to the animator, which may take it for the next moment.
  std::uint64_t retargets_ = 0;
  std::weak_ptr<const RenderNode> lastShown_;
  // The tree last handed on (onPresented), and the tree last drawn and when: their retargets tell
  // a tree from a later one at the same address.
  const RenderNode* handedOn_ = nullptr;
  std::uint64_t handedOnRetarget_ = 0;
  const RenderNode* drawnTree_ = nullptr;
  std::uint64_t drawnRetarget_ = 0;
  platform::MonoTime drawnAt_{};
  platform::MonoTime lastShownAt_{};
  std::uint64_t lastShownRetarget_ = 0;
  InputRouter input_;
  PreferenceTracker preferences_;
  Transaction pending_;
  std::unique_ptr<MeasureCache> layoutMemory_ = std::make_unique<MeasureCache>();
  LayoutStats layoutStats_;
  bool dirty_ = false;
  bool scheduled_ = false;
  bool freshLayout_ = false;
  int held_ = 0;  // buildNow calls under way: their changes are built when the outermost ends
  std::vector<Subscription> subscriptions_;
  std::unique_ptr<platform::Timer> timer_;
  // Where the timer is a single frame at the start of a timeline's step: when it falls due.
  std::optional<platform::MonoTime> stepDue_;
  std::function<void()> onFrame_;
  std::function<void(std::shared_ptr<const RenderNode>)> onPresented_;
  PreferredSizing sizing_ = PreferredSizing::none;
  std::function<void(const PreferredSizeChange&)> onPreferred_;
  // The preferred size of the last layout, and the last one told.
  std::optional<Size> preferred_, told_;
};

ViewHost::ViewHost(View root, Size size, Environment environment)
    : impl_(std::make_shared<Impl>(std::move(root), size, std::move(environment))) {
  impl_->start();
}

ViewHost::~ViewHost() = default;

void ViewHost::setRoot(View root, const Transaction& transaction) {
  impl_->root_ = std::move(root);
  impl_->invalidate(transaction);
}

// A window resizes its content at once, as it would a view. Changes already waiting keep
// their own transaction and are built first at the old size, so that an animation of theirs
// does not carry the resize along and show the content at a size the window is not.
void ViewHost::setSize(Size size) {
  if (size == impl_->size_) return;
  flush();
  impl_->size_ = size;
  impl_->rebuild();
}

void ViewHost::setEnvironment(Environment environment) {
  impl_->environment_ = std::move(environment);
  impl_->invalidate({});
}

Size ViewHost::size() const { return impl_->size_; }

void ViewHost::observe(const Observable& observable) {
  impl_->subscriptions_.push_back(observable.subscribeChanges([weak = std::weak_ptr<Impl>(impl_)](const Transaction& t) {
    if (auto self = weak.lock()) self->invalidate(t);
  }));
}

void ViewHost::invalidate(const Transaction& transaction) { impl_->invalidate(transaction); }

void ViewHost::flush() {
  if (impl_->dirty_) impl_->rebuild();
}

void ViewHost::holdBuilds() { ++impl_->held_; }

void ViewHost::releaseBuilds() {
  if (--impl_->held_ == 0) flush();
}

void ViewHost::setPreferredSizing(PreferredSizing sizing, std::function<void(const PreferredSizeChange&)> changed) {
  impl_->onPreferred_ = std::move(changed);
  impl_->told_.reset();
  impl_->sizing_ = sizing;
  impl_->freshLayout_ = true;
  impl_->invalidate({});
}

std::optional<Size> ViewHost::preferredSize() const { return impl_->preferred_; }

LayoutStats ViewHost::lastLayoutStats() const { return impl_->layoutStats_; }
ViewHost::BuildStats ViewHost::lastBuildStats() const {
  return {impl_->store_->componentsVisited(), impl_->store_->bodiesRun(), impl_->store_->viewsMade()};
}

ViewHost::MotionStats ViewHost::lastMotionStats() const {
  const Animator::Stats& s = impl_->animator_.stats();
  return {s.viewsWalked, s.viewsVisited, s.indexedWhole, s.viewsPresented};
}

DrawStats ViewHost::lastDrawStats() const { return impl_->drawStats_; }

void ViewHost::animateChanges(const Transaction& transaction) { impl_->schedule(transaction); }

bool ViewHost::isAnimating() const { return impl_->animator_.isAnimating(); }

bool ViewHost::isMoving() const { return impl_->animator_.isMoving(); }

void ViewHost::setOnFrame(std::function<void()> onFrame) { impl_->onFrame_ = std::move(onFrame); }

void ViewHost::setOnPresented(std::function<void(std::shared_ptr<const RenderNode>)> onPresented) {
  impl_->onPresented_ = std::move(onPresented);
  if (impl_->onPresented_) impl_->onPresented_(impl_->presented());
}

void ViewHost::pointer(const PointerEvent& event) {
  const auto shown = impl_->presented();
  impl_->input_.pointer(*shown, event);
  if (event.phase == PointerPhase::down) impl_->input_.updateFocus(*shown);
}
void ViewHost::scroll(const ScrollEvent& event) { impl_->input_.scroll(*impl_->presented(), event); }
bool ViewHost::key(Key key, KeyModifiers modifiers) { return impl_->input_.key(*impl_->presented(), key, modifiers); }
bool ViewHost::command(EditCommand command) { return impl_->input_.command(*impl_->presented(), command); }
std::optional<platform::cursor::StandardCursor> ViewHost::cursorAt(Point p) {
  return impl_->input_.cursorAt(*impl_->presented(), p);
}
std::vector<Command> ViewHost::contextMenu(Point p) { return impl_->input_.contextMenu(*impl_->presented(), p); }
std::vector<Command> ViewHost::accessibilityActions(const std::string& label) {
  return impl_->input_.accessibilityActions(*impl_->presented(), label);
}
bool ViewHost::type(const std::string& text) { return impl_->input_.type(*impl_->presented(), text); }
bool ViewHost::drop(const DropEvent& event) { return impl_->input_.drop(*impl_->presented(), event); }
bool ViewHost::isDraggingItem() const { return impl_->input_.carriesItem(); }

base::Json ViewHost::dump() const { return base::Json::parse(dumpNode(*impl_->presented()).dump()); }

namespace {

// A layer painted in a step of its own rounds an edge a level or two apart from its views
// painted one by one: told on standard error is only what is further apart.
constexpr int kLayerRounding = 2;

}  // namespace

void ViewHost::draw(cairo_t* cr, double scale) const {
  impl_->drawStats_ = {};
  const auto shown = impl_->presented();
  impl_->drawnTree_ = shown.get();
  impl_->drawnRetarget_ = impl_->retargets_;
  impl_->drawnAt_ = platform::monotonicNow();
  switch (impl_->reuse_) {
    case Reuse::kept:
      drawTree(*shown, cr, scale, &impl_->drawn_, &impl_->drawStats_);
      break;
    case Reuse::none:
      drawTreeAfresh(*shown, cr, scale, &impl_->drawStats_);
      return;
    case Reuse::checked: {
      const DrawnApart apart = drawChecked(*shown, cr, scale, impl_->drawn_, &impl_->drawStats_);
      impl_->drawnApart_ = apart;
      if (apart.pixels == 0) break;
      if (impl_->onDrawnApart_) {
        impl_->onDrawnApart_(apart);
      } else if (apart.largestGap > kLayerRounding) {
        std::fprintf(stderr, "ui: a frame drawn with what is kept differs from it drawn afresh in %d pixels, "
                             "the first at (%d, %d), by up to %d levels\n",
                     apart.pixels, apart.firstX, apart.firstY, apart.largestGap);
      }
      break;
    }
  }
  impl_->drawn_.endFrame();
}

namespace {

// Adds to `out` where the views drawn from the clock in `n` (`own` its extent) are drawn
// otherwise at `now` than at `then`, in the space `n` is placed in; false when that cannot be
// told. Only the branches that hold such views are walked.
bool addClockDamage(const RenderNode& n, const PlacedExtent* own, platform::MonoTime then, platform::MonoTime now,
                    std::optional<Rect>& out) {
  const auto add = [&out](const Rect& r) { out = out ? unite(*out, r) : r; };
  if (n.node->drawsFromClock()) {
    if (n.node->drawnAlikeAt(then, now)) return true;
    // A drawing of its own, where it is placed: as far as it says it reaches, and the pixel an
    // antialiased edge reaches past that (damage is rounded out to whole pixels).
    const std::optional<double> reach = n.node->drawnOverflow(n);
    if (n.children.empty() && n.effect.isIdentity() && reach && std::isfinite(*reach)) {
      add(grown(n.frame, *reach + 1));
      return true;
    }
    if (!own || !own->drawnKnown) return false;
    add(own->drawn);
    return true;
  }
  if (n.children.empty()) return true;
  const ChildrenExtents& below = extentsOf(n.children);
  if (!below.layerAnimated) return true;
  std::optional<Rect> inner;
  std::size_t i = 0;
  for (const RenderNode& c : n.children) {
    const PlacedExtent& e = below.each[i++];
    if (e.layerAnimated && !addClockDamage(c, &e, then, now, inner)) return false;
  }
  if (!inner) return true;
  // Through what the view does to its children's drawing: its own move, scale or spread.
  const std::optional<double> overflow = n.node->drawnOverflow(n);
  Rect r = *inner;
  if (!overflow || !std::isfinite(*overflow) || !n.node->toParent(n, r) || !isFinite(r)) return false;
  if (!n.effect.isIdentity()) {
    if (!own || !own->drawnKnown) return false;
    r = own->drawn;
  }
  add(*overflow > 0 ? grown(r, *overflow + kEdgeSlack) : r);
  return true;
}

}  // namespace

Rect ViewHost::damage(double scale) const {
  const Rect whole{0, 0, impl_->size_.width, impl_->size_.height};
  const auto shown = impl_->presented();
  if (shown.get() != impl_->drawnTree_ || impl_->drawnRetarget_ != impl_->retargets_ || impl_->reuse_ == Reuse::none)
    return whole;
  std::optional<Rect> changed;
  if (!addClockDamage(*shown, nullptr, impl_->drawnAt_, platform::monotonicNow(), changed)) return whole;
  if (!changed) return {};
  // Out to whole device pixels, within the host.
  const double x0 = std::max(0.0, std::floor(changed->minX() * scale) / scale);
  const double y0 = std::max(0.0, std::floor(changed->minY() * scale) / scale);
  const double x1 = std::min(whole.maxX(), std::ceil(changed->maxX() * scale) / scale);
  const double y1 = std::min(whole.maxY(), std::ceil(changed->maxY() * scale) / scale);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Reuse reuseFromEnvironment() {
  if (platform::environmentVariableIs("TAVIK_UI_NO_REUSE", "1")) return Reuse::none;
  if (platform::environmentVariableIs("TAVIK_UI_CHECKED", "1")) return Reuse::checked;
  return Reuse::kept;
}

void ViewHost::giveBackMemory() {
  if (impl_->laidOut_ && impl_->held_ == 0 && !impl_->animator_.isMoving()) {
    impl_->layOutAfresh();
  } else {
    impl_->layoutMemory_->giveBack();
  }
}

ViewHost::LayoutMemory ViewHost::layoutMemory() const {
  return {impl_->layoutMemory_->nodesKept(), impl_->layoutMemory_->slotCount(), impl_->layoutMemory_->answersKept()};
}

void ViewHost::setReuse(Reuse reuse) {
  impl_->reuse_ = reuse;
  impl_->freshLayout_ = true;
  impl_->drawnApart_ = {};
}

Reuse ViewHost::reuse() const { return impl_->reuse_; }

void ViewHost::setOnDrawnApart(std::function<void(const DrawnApart&)> apart) {
  impl_->onDrawnApart_ = std::move(apart);
}

DrawnApart ViewHost::lastDrawnApart() const { return impl_->drawnApart_; }

Bitmap ViewHost::rasterize(double scale) const { return rasterizeTree(*impl_->presented(), impl_->size_, scale); }

bool ViewHost::writePng(const std::string& path, double scale, std::string* error) const {
  return writeTreePng(*impl_->presented(), impl_->size_, scale, path, error);
}

}  // namespace ui
