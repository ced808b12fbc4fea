#include "ui/internal/animator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "ui/internal/animatable_content.h"
#include "ui/internal/child_pairing.h"
#include "ui/internal/matched_geometry.h"

namespace ui {
namespace {

// `node` as a `T`, a kind no other derives from, or none. A pass asks this of every view it
// visits, most of them of other kinds: comparing the type costs a few instructions where a
// dynamic_cast walks the class hierarchy.
template <class T>
const T* asKind(const Node* node) {
  static_assert(std::is_final_v<T>);
  return typeid(*node) == typeid(T) ? static_cast<const T*>(node) : nullptr;
}

constexpr std::size_t kFixedChannels = 12;  // frame, opacity, scale, rotation, effect

// The values every view has, in the order its channels list them.
std::array<double, kFixedChannels> fixedChannels(const RenderNode& n) {
  return {n.frame.x,     n.frame.y,       n.frame.width,    n.frame.height, n.anim.opacity, n.anim.scaleX,
          n.anim.scaleY, n.anim.rotation, n.effect.opacity, n.effect.scale, n.effect.dx,    n.effect.dy};
}

// Whether the two placements' channels are equal, without listing them: most views of a rebuild
// have not moved.
bool sameChannels(const RenderNode& a, const RenderNode& b) {
  return fixedChannels(a) == fixedChannels(b) && a.anim.shape == b.anim.shape && a.anim.colors == b.anim.colors &&
         a.anim.values == b.anim.values;
}

// Where a placement of a view may draw, in the space it is placed in, with what it shows moved
// as its presentation moves it; none when that cannot be told from its frame (turned, mirrored
// or scaled up, or drawing without a bound).
std::optional<Rect> reachOf(const RenderNode& n) {
  const auto shrinks = [](double s) { return s >= 0 && s <= 1; };
  if (!shrinks(n.anim.scaleX) || !shrinks(n.anim.scaleY) || n.anim.rotation != 0 || !shrinks(n.effect.scale))
    return std::nullopt;
  const std::optional<double> overflow = n.node->drawnOverflow(n);
  if (!overflow || !std::isfinite(*overflow)) return std::nullopt;
  return grown(n.frame.offsetBy(n.effect.dx, n.effect.dy), std::max(0.0, *overflow));
}

// Whether a view moving between the placements `a` and `b` may show in `seen` on its way: its
// way is taken to lie within the rectangle that holds both.
bool mayShowOnTheWay(const RenderNode& a, const RenderNode& b, const Rect& seen) {
  if (seen.isEmpty()) return false;
  const std::optional<Rect> from = reachOf(a), to = reachOf(b);
  if (!from || !to) return true;
  const double left = std::min(from->minX(), to->minX()), top = std::min(from->minY(), to->minY());
  const Rect way{left, top, std::max(from->maxX(), to->maxX()) - left, std::max(from->maxY(), to->maxY()) - top};
  return way.maxX() > seen.minX() && way.minX() < seen.maxX() && way.maxY() > seen.minY() && way.minY() < seen.maxY();
}

double seconds(platform::MonoTime from, platform::MonoTime to) { return platform::toSeconds(to - from); }

}  // namespace

// Named rather than file-private: the animator's pass holds the index as a member, and a class
// with a member of a file-private type warns when the file is compiled in a batch.
namespace animator_parts {

// The views of a placed tree by identity, the first placed where two share one. A sorted list:
// a tree is indexed twice on every rebuild and holds a few dozen views.
class ViewsById {
 public:
  explicit ViewsById(const RenderNode* root) {
    if (root) add(*root);
    std::stable_sort(views_.begin(), views_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // A view, the identity of its parent, and how far the views above it move it (offsets, scroll
  // views), so that one that left one parent for another is moved from where it showed.
  struct Entry {
    const RenderNode* node;
    std::optional<ViewId> parent;
    Point shift;
  };
  const Entry* entry(ViewId id) const {
    const auto it = std::lower_bound(views_.begin(), views_.end(), id, [](const auto& v, ViewId key) { return v.first < key; });
    return it != views_.end() && it->first == id ? &it->second : nullptr;
  }
  const RenderNode* find(ViewId id) const {
    const Entry* e = entry(id);
    return e ? e->node : nullptr;
  }
  bool contains(ViewId id) const { return find(id) != nullptr; }
  std::size_t size() const { return views_.size(); }

 private:
  void add(const RenderNode& n, std::optional<ViewId> parent = std::nullopt, Point shift = {}) {
    views_.emplace_back(n.id, Entry{&n, parent, shift});
    const Point d = n.node->childrenShift(n);
    for (const auto& c : n.children) add(c, n.id, {shift.x + d.x, shift.y + d.y});
  }
  std::vector<std::pair<ViewId, Entry>> views_;
};

}  // namespace animator_parts

namespace {

// The transition of the view that comes or goes: its own, or the first down its chain of
// single children; a fade without one.
Transition transitionOf(const RenderNode& n) {
  for (const RenderNode* at = &n;; at = &at->children.front()) {
    if (const Transition* t = at->node->transition()) return *t;
    if (at->children.size() != 1) return Transition::opacity();
  }
}

PresentationEffect effectFor(const TransitionState& s, const Transition& t, const Rect& frame) {
  return {s.opacity, s.scale, s.dx + s.widths * frame.width, s.dy + s.heights * frame.height, t.anchor()};
}

void refuseHits(RenderNode& n) {
  n.hitTestable = false;
  if (n.children.empty()) return;
  for (auto& c : n.children.edit()) refuseHits(c);
}

// A matched source that left this branch for a place in the new tree is the view moving there,
// so the branch playing its removal leaves it out rather than drawing it twice.
template <class StillPlaced>
void dropMovedSources(RenderNode& n, const StillPlaced& stillPlaced) {
  if (!(n.holds & kHoldsMatchedSource) || n.children.empty()) return;
  n.children.eraseIf([&](const RenderNode& c) {
    const MatchedGeometryNode* m = c.node->matchedGeometry();
    return m && m->isSource() && stillPlaced(c.id);
  });
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (n.children[i].holds & kHoldsMatchedSource) dropMovedSources(n.children.at(i), stillPlaced);
}

}  // namespace

std::vector<double> Animator::channels(const RenderNode& n) {
  const auto fixed = fixedChannels(n);
  std::vector<double> v(fixed.begin(), fixed.end());
  v.insert(v.end(), n.anim.shape.begin(), n.anim.shape.end());
  for (const Rgba& c : n.anim.colors) v.insert(v.end(), {c.r, c.g, c.b, c.a});
  v.insert(v.end(), n.anim.values.begin(), n.anim.values.end());
  return v;
}

void Animator::apply(RenderNode& n, const std::vector<double>& v) {
  n.frame = {v[0], v[1], std::max(0.0, v[2]), std::max(0.0, v[3])};
  n.anim.opacity = v[4];
  n.anim.scaleX = v[5];
  n.anim.scaleY = v[6];
  n.anim.rotation = v[7];
  n.effect.opacity = std::clamp(v[8], 0.0, 1.0);
  n.effect.scale = v[9];
  n.effect.dx = v[10];
  n.effect.dy = v[11];
  std::size_t i = kFixedChannels;
  for (double& s : n.anim.shape) s = v[i++];
  for (Rgba& c : n.anim.colors) {
    c = {std::clamp(v[i], 0.0, 1.0), std::clamp(v[i + 1], 0.0, 1.0), std::clamp(v[i + 2], 0.0, 1.0),
         std::clamp(v[i + 3], 0.0, 1.0)};
    i += 4;
  }
  if (n.anim.values.empty()) return;
  const bool moved = !std::equal(n.anim.values.begin(), n.anim.values.end(), v.begin() + static_cast<std::ptrdiff_t>(i));
  for (double& x : n.anim.values) x = v[i++];
  if (moved)
    if (const auto* content = asKind<AnimatableContentNode>(n.node)) content->rebuildFor(n);
}

std::vector<double> Animator::valueAt(const Track& t, platform::MonoTime now, int* workedOut) {
  const double s = seconds(t.start, now);
  // A track moves a view's every value, most of which (its opacity, its scale, its colours when
  // it only moves) have nothing left to go: they are at their target all along.
  std::vector<double> v = t.target;
  int worked = 0;
  if (t.animation.isSpring() && !t.animation.repeats()) {
    // Springs carry the velocity they were interrupted with.
    const double local = t.animation.activeTime(s);
    for (std::size_t i = 0; i < v.size(); ++i)
      if (t.x0[i] != 0 || t.v0[i] != 0) {
        v[i] += t.animation.springDisplacement(t.x0[i], t.v0[i], local);
        ++worked;
      }
  } else {
    const double p = t.animation.progress(s);
    for (std::size_t i = 0; i < v.size(); ++i)
      if (t.x0[i] != 0) {
        v[i] += t.x0[i] * (1 - p);
        ++worked;
      }
  }
  if (workedOut) *workedOut += worked;
  return v;
}

std::vector<double> Animator::velocityAt(const Track& t, platform::MonoTime now) {
  const auto h = std::chrono::microseconds(500);
  const std::vector<double> a = valueAt(t, now - h), b = valueAt(t, now + h);
  std::vector<double> v(a.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = (b[i] - a[i]) / platform::toSeconds(2 * h);
  return v;
}

bool Animator::movesPlace(const Track& t) {
  // The place is a track's first two channels.
  if (t.x0.size() < 2) return false;
  if (t.x0[0] != 0 || t.x0[1] != 0) return true;
  // As valueAt: only a spring carries a velocity.
  return t.animation.isSpring() && !t.animation.repeats() && t.v0.size() >= 2 && (t.v0[0] != 0 || t.v0[1] != 0);
}

bool Animator::finished(const Track& t, platform::MonoTime now, int* workedOut) {
  const double s = seconds(t.start, now);
  // Values with nothing to go settle with the rest: only what moves is asked, or, where nothing
  // does, the animation once.
  bool asked = false;
  for (std::size_t i = 0; i < t.x0.size(); ++i) {
    if (t.x0[i] == 0 && t.v0[i] == 0) continue;
    asked = true;
    if (workedOut) ++*workedOut;
    if (!t.animation.isFinished(s, t.x0[i], t.v0[i])) return false;
  }
  return asked || t.animation.isFinished(s, 0, 0);
}

bool Animator::isTimeline(const RenderNode& n) const {
  return std::any_of(timelines_.begin(), timelines_.end(), [&](const Timeline& t) { return t.node == n.node; });
}

std::optional<platform::MonoTime> Animator::nextStepAfter(platform::MonoTime now) const {
  std::optional<platform::MonoTime> first;
  for (const Timeline& t : timelines_) {
    const auto* stepped = asKind<SteppedTimelineNode>(t.node);
    const std::optional<platform::MonoTime> next =
        stepped ? std::optional(stepped->nextStepAfter(now)) : t.node->nextRedrawAfter(now);
    if (next && (!first || *next < *first)) first = next;
  }
  return first;
}

void Animator::presentAt(RenderNode& n, platform::MonoTime now) {
  ++stats_.viewsPresented;
  const auto it = tracks_.find(n.id);
  n.placeMoving = it != tracks_.end() && movesPlace(it->second);
  if (it != tracks_.end()) apply(n, valueAt(it->second, now, &stats_.valuesWorkedOut));
  if (timelines_.empty()) return;
  if (const auto* timeline = asKind<SteppedTimelineNode>(n.node); timeline && isTimeline(n)) timeline->showStepAt(n, now);
}

bool Animator::sameWays() const {
  if (!paths_.tracksAlone || !ghosts_.empty() || !timelines_.empty() || paths_.trackWays.size() != tracks_.size())
    return false;
  for (const auto& [id, way] : paths_.trackWays) {
    const auto it = tracks_.find(id);
    if (it == tracks_.end() || it->second.way != way) return false;
  }
  return true;
}

const std::unordered_set<ViewId>& Animator::ways() {
  // The ways stay as they were while the tree, its tracks and its ghosts do: tracks and ghosts
  // are added only with a new tree, and one that ends makes them fewer.
  const bool sameTree = !paths_.tree.owner_before(target_) && !target_.owner_before(paths_.tree);
  if (sameTree && paths_.tracks == tracks_.size() && paths_.ghosts == ghosts_.size()) return paths_.onPath;
  // A new tree whose tracks go the very ways: the views on them are those worked out before.
  // (The frames shown before are of the tree before: retarget let them go.)
  if (sameWays()) {
    paths_.tree = target_;
    return paths_.onPath;
  }
  paths_ = {target_, tracks_.size(), ghosts_.size(), {}, paths_.ways + 1, ghosts_.empty() && timelines_.empty(), {}};
  std::unordered_set<ViewId>& onPath = paths_.onPath;
  for (const auto& [id, track] : tracks_) onPath.insert(track.way.begin(), track.way.end());
  if (paths_.tracksAlone) {
    paths_.trackWays.reserve(tracks_.size());
    for (const auto& [id, track] : tracks_) paths_.trackWays.emplace_back(id, track.way);
  }
  // A view drawn from the clock shows its steps as it is drawn: no frame makes it its own.
  for (const Timeline& t : timelines_)
    if (!t.node->drawsFromClock()) onPath.insert(t.way.begin(), t.way.end());
  // A ghost is reached under its parent, once it is put back there.
  for (const Ghost& g : ghosts_) {
    onPath.insert(g.parentWay.begin(), g.parentWay.end());
    onPath.insert(g.node.id);
  }
  frames_ = {};
  return onPath;
}

void Animator::findWays(const RenderNode& root) {
  for (auto& [id, track] : tracks_) track.way.clear();
  for (Ghost& g : ghosts_) g.parentWay.clear();
  Way way;
  const auto walk = [&](const auto& self, const RenderNode& n) -> void {
    ++stats_.viewsWalked;
    way.push_back(n.id);
    if (auto it = tracks_.find(n.id); it != tracks_.end()) it->second.way = way;
    for (Ghost& g : ghosts_)
      if (g.parent == n.id) g.parentWay = way;
    for (const RenderNode& c : n.children) self(self, c);
    way.pop_back();
  };
  walk(walk, root);
}

void Animator::presentAlong(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath) {
  // Only the branches that lead to a moving view are made the shown tree's own; the rest stays
  // shared with the laid-out tree, so a small animation in a large tree copies a few nodes.
  presentAt(n, now);
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (onPath.contains(n.children[i].id)) presentAlong(n.children.at(i), now, onPath);
}

void Animator::presentShown(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath,
                            double parent) {
  presentAt(n, now);
  // As refreshOpacity: the values of `n` are those shown now, and so is the opacity above it.
  const double opacity = parent * n.anim.opacity * n.effect.opacity;
  const bool moved = opacity != n.opacity;
  n.opacity = opacity;
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    if (onPath.contains(n.children[i].id)) {
      presentShown(n.children.at(i), now, onPath, opacity);
    } else if (moved) {
      refreshOpacity(n.children.at(i), opacity, onPath);
    }
  }
}

void Animator::refreshOpacity(RenderNode& n, double parent, const std::unordered_set<ViewId>& onPath) {
  const double opacity = parent * n.anim.opacity * n.effect.opacity;
  // A view whose opacity did not move passes on the same opacity it was laid out with, so below
  // it only the branches that lead to a moving view can differ.
  const bool moved = opacity != n.opacity;
  n.opacity = opacity;
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (moved || onPath.contains(n.children[i].id)) refreshOpacity(n.children.at(i), opacity, onPath);
}

void Animator::addGhosts(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath) {
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (onPath.contains(n.children[i].id)) addGhosts(n.children.at(i), now, onPath);
  std::size_t added = 0;
  for (auto& g : ghosts_) {
    if (g.parent != n.id) continue;
    RenderNode ghost = g.node;
    apply(ghost, valueAt(g.track, now));
    n.children.insert(g.index + added, std::move(ghost));
    ++added;
  }
}

std::vector<std::function<void()>> Animator::takeCompletions() {
  std::vector<std::function<void()>> ready;
  std::erase_if(completions_, [&](const std::shared_ptr<Completion>& c) {
    if (c.use_count() > 1) return false;  // a track still holds it
    for (auto& call : c->calls) ready.push_back(std::move(call));
    return true;
  });
  return ready;
}

std::shared_ptr<const RenderNode> Animator::present(platform::MonoTime now) {
  stats_.viewsPresented = stats_.valuesWorkedOut = 0;
  std::erase_if(tracks_, [&](const auto& entry) { return finished(entry.second, now, &stats_.valuesWorkedOut); });
  std::erase_if(ghosts_, [&](const Ghost& g) { return finished(g.track, now, &stats_.valuesWorkedOut); });
  // At rest what is shown is the tree as laid out, so it is shown as it is, not copied; so it is
  // while only views drawn from the clock change, as they are drawn.
  if (!isMoving() && std::all_of(timelines_.begin(), timelines_.end(), [](const Timeline& t) { return t.node->drawsFromClock(); })) {
    frames_ = {};
    return std::shared_ptr<const RenderNode>(target_, &target_->rootNode());
  }
  // What is shown keeps alive the tree its views were placed from, and what the views leaving it hold.
  std::vector<std::shared_ptr<const void>> owners{target_};
  for (const auto& g : ghosts_) owners.push_back(g.owner);
  const auto copyOfTarget = [&] {
    return std::shared_ptr<RenderNode>(new RenderNode(target_->rootNode()),
                                       [owners = std::move(owners)](RenderNode* n) { delete n; });
  };
  const std::unordered_set<ViewId>& onPath = ways();
  if (!ghosts_.empty()) {
    std::shared_ptr<RenderNode> shown = copyOfTarget();
    presentAlong(*shown, now, onPath);
    addGhosts(*shown, now, onPath);
    refreshOpacity(*shown, 1, onPath);
    return shown;
  }
  // A tree shown before along the same ways, that no one holds any longer, takes the new values
  // in place: its branches to the moving views are its own already, and the rest is shared with
  // the laid-out tree as it would be in a new copy.
  std::shared_ptr<RenderNode> shown;
  for (Frame& f : frames_) {
    if (f.root && f.ways == paths_.ways && f.root.use_count() == 1) {
      // Whoever let it go last read it before letting go.
      std::atomic_thread_fence(std::memory_order_acquire);
      shown = f.root;
      break;
    }
  }
  if (!shown) {
    shown = copyOfTarget();
    Frame& slot = frames_[nextFrame_];
    nextFrame_ = (nextFrame_ + 1) % frames_.size();
    slot = {shown, paths_.ways};
  }
  presentShown(*shown, now, onPath, 1);
  return shown;
}

// One retarget. The new tree is walked beside the tree laid out before (and the frame shown
// now, whose values the views move on from), pairing views by identity under paired parents, so
// that a branch the layout kept as it was placed is passed over whole and the walk costs what
// was placed anew. Where a view left one parent for another (a matched view, or identities the
// pairing cannot tell apart) the side-by-side walk cannot pair it, and each view is found in an
// index of both whole trees instead.
class Animator::Pass {
  using ViewsById = animator_parts::ViewsById;

 public:
  Pass(Animator& animator, const RenderNode& root, const RenderNode* laid, const RenderNode* shown,
       std::shared_ptr<Completion> completion, platform::MonoTime now)
      : a_(animator),
        root_(root),
        laid_(laid),
        shown_(shown),
        completion_(std::move(completion)),
        now_(now),
        anyMoving_(!animator.tracks_.empty() || !animator.ghosts_.empty()) {}

  void run(const Transaction& transaction) {
    // Without an animation, with nothing moving and no rules, the walk below stops at the root:
    // nothing is asked of the tree before, so it is not paired.
    const bool looks = transaction.animation || anyMoving_ || (root_.holds & kHoldsTransactionRule);
    if (laid_ && laid_->id != root_.id) {
      whole_ = true;
    } else if (laid_ && laid_ != &root_ && looks) {
      compare(root_, *laid_, *shown_);
      whole_ = ambiguous_ || anyMoved();
    }
    a_.stats_.indexedWhole = whole_;
    if (!whole_)
      for (const Left& l : left_) leftParents_.insert(l.parent);
    Transaction root = transaction;
    root.completions.clear();
    visit(root_, whole_ ? Was{} : Was{laid_, shown_}, root, true, true);
    if (whole_) {
      leaveWhole();
      a_.timelines_.clear();
      if (root_.holds & kHoldsTransactionRule) findTimelines(root_);
      a_.keys_ = std::move(keys_);
      a_.findWays(root_);
      return;
    }
    leave();
    std::erase_if(a_.timelines_, [&](const Timeline& t) {
      return std::find(timelinesLeft_.begin(), timelinesLeft_.end(), std::pair{t.id, t.node}) != timelinesLeft_.end();
    });
    for (Timeline& t : timelinesCame_) a_.timelines_.push_back(std::move(t));
    for (ViewId id : keysLeft_) a_.keys_.erase(id);
    for (auto& [id, key] : keys_) a_.keys_.insert_or_assign(id, std::move(key));
  }

 private:
  // Where a view of the new tree was: placed in the tree laid out before, and as shown now.
  struct Was {
    const RenderNode* laid = nullptr;
    const RenderNode* shown = nullptr;
  };
  // The first view of a branch that left, under its parent.
  struct Left {
    ViewId parent;
    std::size_t index;
    const RenderNode* laid;
    const RenderNode* shown;
    Way parentWay;
    std::optional<Rect> seen;  // what shows of the space it was placed in, where that is known
  };
  // The animation a placed view's children change with.
  struct Effective {
    Animation animation;
    bool own;
  };
  // The identity of a view on the way being walked, for as long as it is walked through.
  class Step {
   public:
    Step(Way& way, ViewId id) : way_(way) { way_.push_back(id); }
    ~Step() { way_.pop_back(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    Way& way_;
  };

  // A stepped timeline, whose steps the frames show, or a view drawn from the clock in steps,
  // whose steps the host wakes for.
  static const Node* startingTimeline(const RenderNode& n) {
    const bool stepped = asKind<SteppedTimelineNode>(n.node) || n.node->drawsFromClock();
    return stepped && n.node->startsAnimations() ? n.node : nullptr;
  }

  // Child `j` of `laid` as the frame shown now shows it: the frame shares what does not move,
  // and where it shows other content (a timeline's step, content built for moving values) the
  // child as laid out.
  static const RenderNode* shownChild(const RenderNode& laid, const RenderNode& shown, std::size_t j) {
    if (&shown == &laid || shown.children.size() != laid.children.size()) return &laid.children[j];
    const RenderNode& s = shown.children[j];
    return s.id == laid.children[j].id ? &s : &laid.children[j];
  }

  // Pairs the views of the new tree below `n` with those below `laid`, noting the branches that
  // came and left.
  void compare(const RenderNode& n, const RenderNode& laid, const RenderNode& shown) {
    ++a_.stats_.viewsWalked;
    const Step step(way_, n.id);
    const SeenBelow seen(*this, n, &shown);
    const ChildPairing pairing(n.children, laid.children);
    ambiguous_ = ambiguous_ || pairing.ambiguous();
    // In the order the earlier tree places them, so that removals play in the order they did.
    for (std::size_t j = 0; j < laid.children.size(); ++j) {
      const RenderNode& was = laid.children[j];
      const RenderNode* wasShown = shownChild(laid, shown, j);
      const std::size_t i = pairing.nowOf(j);
      if (i == ChildPairing::kNone) {
        left_.push_back({n.id, j, &was, wasShown, way_, seen_});
      } else if (const RenderNode& now = n.children[i]; &now != &was) {
        compare(now, was, *wasShown);
      }
    }
    for (std::size_t i = 0; i < n.children.size(); ++i)
      if (pairing.beforeOf(i) == ChildPairing::kNone) came_.push_back(&n.children[i]);
  }

  // Whether a view of a branch that left came back elsewhere: then the side-by-side walk would
  // take it for a view that came and one that left.
  bool anyMoved() const {
    const auto holdsSource = [](const RenderNode& n) { return (n.holds & kHoldsMatchedSource) != 0; };
    if (std::any_of(came_.begin(), came_.end(), [&](const RenderNode* n) { return holdsSource(*n); }) ||
        std::any_of(left_.begin(), left_.end(), [&](const Left& l) { return holdsSource(*l.laid); }))
      return true;
    if (came_.empty() || left_.empty()) return false;
    std::unordered_set<ViewId> came;
    const auto note = [&](const auto& self, const RenderNode& n) -> void {
      ++a_.stats_.viewsWalked;
      came.insert(n.id);
      for (const RenderNode& c : n.children) self(self, c);
    };
    for (const RenderNode* n : came_) note(note, *n);
    const auto cameBack = [&](const auto& self, const RenderNode& n) -> bool {
      ++a_.stats_.viewsWalked;
      if (came.contains(n.id)) return true;
      return std::any_of(n.children.begin(), n.children.end(), [&](const RenderNode& c) { return self(self, c); });
    };
    return std::any_of(left_.begin(), left_.end(), [&](const Left& l) { return cameBack(cameBack, *l.laid); });
  }

  const ViewsById& before() {
    if (!beforeIndex_) a_.stats_.viewsWalked += static_cast<int>(beforeIndex_.emplace(shown_).size());
    return *beforeIndex_;
  }
  const ViewsById& after() {
    if (!afterIndex_) a_.stats_.viewsWalked += static_cast<int>(afterIndex_.emplace(&root_).size());
    return *afterIndex_;
  }

  Track trackFor(const Animation& animation, bool own, std::vector<double> goal) const {
    Track next{animation, now_, std::move(goal), {}, {}, own ? completion_ : nullptr};
    next.x0.assign(next.target.size(), 0.0);
    next.v0.assign(next.target.size(), 0.0);
    next.way = way_;
    return next;
  }

  // A key a rule of the new tree watches; where two views share an identity, the
  // first placed keeps its own.
  void noteKey(ViewId id, const std::any& key) { keys_.emplace(id, key); }

  // The keys the rules in a subtree of the new tree watch, as they stand.
  void keepKeys(const RenderNode& n) {
    ++a_.stats_.viewsWalked;
    if (const TransactionRule* rule = n.node->transactionRule(); rule && rule->key.has_value()) noteKey(n.id, rule->key);
    for (const auto& c : n.children)
      if (c.holds & kHoldsTransactionRule) keepKeys(c);
  }

  // The keys and timelines of a subtree of the new tree that the walk does not go into.
  void noteRules(const RenderNode& n) {
    if (!(n.holds & kHoldsTransactionRule)) return;
    ++a_.stats_.viewsWalked;
    const Step step(way_, n.id);
    if (const TransactionRule* rule = n.node->transactionRule(); rule && rule->key.has_value()) noteKey(n.id, rule->key);
    if (const Node* timeline = startingTimeline(n)) timelinesCame_.push_back({n.id, timeline, way_});
    for (const auto& c : n.children) noteRules(c);
  }

  // Forgets the keys and timelines of a subtree of the tree laid out before that the new tree
  // does not keep as it was.
  void forgetRules(const RenderNode& was) {
    if (!(was.holds & kHoldsTransactionRule)) return;
    ++a_.stats_.viewsWalked;
    if (a_.keys_.contains(was.id)) keysLeft_.insert(was.id);
    if (const Node* timeline = startingTimeline(was)) timelinesLeft_.emplace_back(was.id, timeline);
    for (const auto& c : was.children) forgetRules(c);
  }

  // The timelines the new tree shows, found where something starts animations.
  void findTimelines(const RenderNode& n) {
    ++a_.stats_.viewsWalked;
    const Step step(way_, n.id);
    if (const Node* timeline = startingTimeline(n)) a_.timelines_.push_back({n.id, timeline, way_});
    for (const auto& c : n.children)
      if (c.holds & kHoldsTransactionRule) findTimelines(c);
  }

  void visit(const RenderNode& n, Was was, const Transaction& given, bool own, bool parentWasShown);

  // What shows of the space the children of `n` are placed in, while they are walked: where `n`
  // clips them and stands still, its clip; below that, the same moved as the views between move
  // their children. Motion wholly outside it is not played: those views take their end at once,
  // so a long list's rows out of sight cost nothing on the frames of an animation. A clip that
  // moves or scrolls shows other parts of its content along the way, and a view that moves,
  // turns or scales moves what it holds with it: below them nothing is known, and all plays.
  class SeenBelow {
   public:
    SeenBelow(Pass& pass, const RenderNode& n, const RenderNode* wasShown)
        : seen_(pass.seen_), before_(pass.seen_) {
      const std::optional<Rect> clip = n.node->childrenClip(n);
      if (!clip && !seen_) return;
      seen_.reset();
      const auto plain = [](double s) { return s == 1; };
      if (!wasShown || !plain(n.anim.scaleX) || !plain(n.anim.scaleY) || n.anim.rotation != 0 || !plain(n.effect.scale))
        return;
      const auto track = pass.a_.tracks_.find(n.id);
      const Track* moving = track == pass.a_.tracks_.end() ? nullptr : &track->second;
      const Point d = n.node->childrenShift(n);
      // What shows above stays the bound of what shows below while the view moves its children
      // as it did (a list that grows around its rows moves none of them); its own clip bounds it
      // further while it stands still. The clip moves with the view's presentation, as the
      // children do: only the shift within it counts.
      if (before_ && movesChildrenAlike(n, *wasShown, moving))
        seen_ = before_->offsetBy(-d.x - n.effect.dx, -d.y - n.effect.dy);
      if (clip && !moving && sameChannels(n, *wasShown)) {
        const Rect own = clip->offsetBy(-d.x, -d.y);
        seen_ = seen_ ? intersection(*seen_, own) : own;
      }
    }
    ~SeenBelow() { seen_ = before_; }

    // Whether `n` moves its children as `shown` did, all along its track if it has one: its
    // presentation, scale, turn and own values (a shift of its children) neither differ nor move.
    static bool movesChildrenAlike(const RenderNode& n, const RenderNode& shown, const Track* track) {
      const auto& a = n.anim;
      const auto& b = shown.anim;
      if (a.scaleX != b.scaleX || a.scaleY != b.scaleY || a.rotation != b.rotation || a.values != b.values ||
          n.effect.scale != shown.effect.scale || n.effect.dx != shown.effect.dx || n.effect.dy != shown.effect.dy)
        return false;
      if (!track) return true;
      const auto still = [&](std::size_t i) {
        return i < track->x0.size() && track->x0[i] == 0 && (i >= track->v0.size() || track->v0[i] == 0);
      };
      for (const std::size_t i : {5, 6, 7, 9, 10, 11})
        if (!still(i)) return false;
      for (std::size_t i = track->x0.size() - a.values.size(); i < track->x0.size(); ++i)
        if (!still(i)) return false;
      return true;
    }
    SeenBelow(const SeenBelow&) = delete;
    SeenBelow& operator=(const SeenBelow&) = delete;

   private:
    std::optional<Rect>& seen_;
    std::optional<Rect> before_;
  };

  // How much further the views above `was` moved it than those above the view of its identity
  // being visited move that, counted below the last view both ways share: what a shared view
  // above moves, it animates itself.
  Point shiftSinceParted(const ViewsById::Entry& was) {
    std::vector<const ViewsById::Entry*> above;
    for (std::optional<ViewId> at = was.parent; at;) {
      const ViewsById::Entry* e = before().entry(*at);
      if (!e) break;
      above.push_back(e);
      at = e->parent;
    }
    std::reverse(above.begin(), above.end());
    std::size_t shared = 0;
    while (shared < above.size() && shared < way_.size() && shared < wayShifts_.size() &&
           above[shared]->node->id == way_[shared])
      ++shared;
    Point oldBase, newBase;
    if (shared > 0) {
      const ViewsById::Entry& last = *above[shared - 1];
      const Point d = last.node->node->childrenShift(*last.node);
      oldBase = {last.shift.x + d.x, last.shift.y + d.y};
      newBase = wayShifts_[shared - 1];
    }
    return {(was.shift.x - oldBase.x) - (shift_.x - newBase.x), (was.shift.y - oldBase.y) - (shift_.y - newBase.y)};
  }

  // A stepped timeline's content is built again at its steps, not moved: nothing inside it
  // animates from one placement to the next.
  void visitChildren(const RenderNode& n, Was was, const Transaction& t, bool own, bool wasShown) {
    if (asKind<SteppedTimelineNode>(n.node)) {
      if (whole_) return;
      if (was.laid)
        for (const auto& c : was.laid->children) forgetRules(c);
      for (const auto& c : n.children) noteRules(c);
      return;
    }
    const SeenBelow seen(*this, n, was.shown);
    if (whole_ || !was.laid) {
      const Point before = shift_;
      const Point d = n.node->childrenShift(n);
      shift_ = {shift_.x + d.x, shift_.y + d.y};
      wayShifts_.push_back(shift_);
      for (const auto& c : n.children) visit(c, {}, t, own, wasShown);
      wayShifts_.pop_back();
      shift_ = before;
      return;
    }
    const ChildPairing pairing(n.children, was.laid->children);
    for (std::size_t i = 0; i < n.children.size(); ++i) {
      const std::size_t j = pairing.beforeOf(i);
      const Was child = j == ChildPairing::kNone
                            ? Was{}
                            : Was{&was.laid->children[j], shownChild(*was.laid, *was.shown, j)};
      visit(n.children[i], child, t, own, wasShown);
    }
  }

  // A removed view, drawn under its parent until its removal has played.
  template <class StillPlaced>
  void addGhost(ViewId parent, std::size_t index, const RenderNode& c, const Effective& e, Way parentWay,
                const StillPlaced& stillPlaced) {
    const Transition transition = transitionOf(c);
    Ghost g{parent, index, c, nullptr, {}, std::move(parentWay)};
    dropMovedSources(g.node, stillPlaced);
    refuseHits(g.node);
    g.owner = std::make_shared<const LeavingViews>(g.node, a_.target_);
    a_.leaving_.push_back(g.owner);
    RenderNode to = c;
    to.effect = effectFor(transition.removal(), transition, c.frame);
    const std::vector<double> from = channels(c), goal = channels(to);
    g.track = trackFor(e.animation, e.own, goal);
    for (std::size_t k = 0; k < goal.size(); ++k) g.track.x0[k] = from[k] - goal[k];
    a_.ghosts_.push_back(std::move(g));
  }

  // Whether a branch that left may show in `seen` while its removal plays: a removal that moves
  // or scales it is taken to show.
  static bool mayShowLeaving(const RenderNode& shown, const Rect& seen) {
    const Transition transition = transitionOf(shown);
    const PresentationEffect removal = effectFor(transition.removal(), transition, shown.frame);
    if (removal.dx != 0 || removal.dy != 0 || removal.scale != 1) return true;
    return !seen.isEmpty() && mayShowIn(shown, seen);
  }

  // Views that left: the first of each removed branch plays its removal, if its parent changed
  // inside an animation. A view that left takes its own motion with it, and the motion of every
  // view inside it: a pulse repeating forever inside a removed row would otherwise keep the host
  // drawing frames.
  void leave() {
    const bool removing = !effective_.empty() || !a_.tracks_.empty();
    const auto forgetTracks = [&](const auto& self, const RenderNode& n) -> void {
      ++a_.stats_.viewsWalked;
      a_.tracks_.erase(n.id);
      for (const auto& c : n.children) self(self, c);
    };
    for (Left& l : left_) {
      forgetRules(*l.laid);
      if (!removing) continue;
      if (!a_.tracks_.empty()) forgetTracks(forgetTracks, *l.laid);
      const auto e = effective_.find(l.parent);
      if (e == effective_.end()) continue;
      if (l.seen && !mayShowLeaving(*l.shown, *l.seen)) continue;
      addGhost(l.parent, l.index, *l.shown, e->second, std::move(l.parentWay), [](ViewId) { return false; });
    }
  }

  // The same, each view that left found in an index of the new tree. (A view inside a removed
  // branch that moved to another branch keeps its own motion.)
  void leaveWhole() {
    // Only a view whose parent changed inside an animation plays its removal, and only a view
    // on its way somewhere has a track to drop.
    if (!shown_ || (effective_.empty() && a_.tracks_.empty()) || !after().contains(shown_->id)) return;
    const auto forgetTracks = [&](const auto& self, const RenderNode& n) -> void {
      ++a_.stats_.viewsWalked;
      if (!after().contains(n.id)) a_.tracks_.erase(n.id);
      for (const auto& c : n.children) self(self, c);
    };
    const auto removed = [&](const auto& self, const RenderNode& parent) -> void {
      for (std::size_t i = 0; i < parent.children.size(); ++i) {
        ++a_.stats_.viewsWalked;
        const RenderNode& c = parent.children[i];
        if (after().contains(c.id)) {
          self(self, c);
          continue;
        }
        forgetTracks(forgetTracks, c);
        const auto e = effective_.find(parent.id);
        if (e == effective_.end()) continue;
        addGhost(parent.id, i, c, e->second, {}, [&](ViewId id) { return after().contains(id); });
      }
    };
    removed(removed, *shown_);
  }

  Animator& a_;
  const RenderNode& root_;
  const RenderNode* laid_;
  const RenderNode* shown_;
  std::shared_ptr<Completion> completion_;
  platform::MonoTime now_;
  const bool anyMoving_;
  bool whole_ = false;
  // While the whole new tree is walked: how far the views above the one visited move it.
  Point shift_;
  // The same below each view of way_: what it and the views above it move its children by.
  std::vector<Point> wayShifts_;
  bool ambiguous_ = false;
  std::optional<ViewsById> beforeIndex_, afterIndex_;
  std::vector<Left> left_;
  std::vector<const RenderNode*> came_;
  // What shows of the space the views being walked are placed in (SeenBelow); none: all may.
  std::optional<Rect> seen_;
  // The animation each placed view's children change with, where it has one; where two views
  // share an identity, the later one's counts. Only removals ask it, of the parents of the views
  // that left: when the trees are walked side by side those are known before the walk, and only
  // theirs is kept, not one for every view an animated rebuild visits.
  std::unordered_map<ViewId, Effective> effective_;
  std::unordered_set<ViewId> leftParents_;
  // The keys noted in this pass, and those of views the new tree no longer keeps.
  std::unordered_map<ViewId, std::any> keys_;
  std::unordered_set<ViewId> keysLeft_;
  std::vector<Timeline> timelinesCame_;
  std::vector<std::pair<ViewId, const Node*>> timelinesLeft_;
  Way way_;
};

void Animator::Pass::visit(const RenderNode& n, Was was, const Transaction& given, bool own, bool parentWasShown) {
  // Without an animation, with nothing moving, a subtree without rules of its own changes at
  // once: there is nothing to look at in it.
  if (!given.animation && !anyMoving_ && !(n.holds & kHoldsTransactionRule)) {
    if (!whole_ && was.laid) forgetRules(*was.laid);
    return;
  }
  // A view that left one parent for another moves from where it showed, in the space it is
  // placed in now.
  std::optional<RenderNode> movedFrom;
  if (whole_) {
    const ViewsById::Entry* found = before().entry(n.id);
    was = {found ? found->node : nullptr, found ? found->node : nullptr};
    if (found && !(found->shift == shift_)) {
      const Point by = shiftSinceParted(*found);
      if (!(by == Point{})) {
        RenderNode& from = movedFrom.emplace(*found->node);
        from.frame = from.frame.offsetBy(by.x, by.y);
        was.shown = &from;
      }
    }
  }
  // A view the new layout took over as it was placed before: nothing in it has moved or
  // changed, so what moves in it goes on, and its rules keep watching the keys they had.
  if (was.laid == &n) {
    if (whole_ && (n.holds & kHoldsTransactionRule)) keepKeys(n);
    return;
  }
  ++a_.stats_.viewsVisited;
  const Step step(way_, n.id);
  const auto oldKey = a_.keys_.find(n.id);
  if (!whole_) {
    if (oldKey != a_.keys_.end()) keysLeft_.insert(n.id);
    if (const Node* timeline = was.laid ? startingTimeline(*was.laid) : nullptr)
      timelinesLeft_.emplace_back(was.laid->id, timeline);
    if (const Node* timeline = startingTimeline(n)) timelinesCame_.push_back({n.id, timeline, way_});
  }
  // Copied only where a rule changes it.
  std::optional<Transaction> ruled;
  if (const TransactionRule* rule = n.node->transactionRule()) {
    Transaction& r = ruled.emplace(given);
    const std::optional<Animation> before = r.animation;
    if (rule->change) rule->change(r);
    if (rule->key.has_value()) {
      const bool changed = oldKey != a_.keys_.end() && !(rule->keyEqual && rule->keyEqual(oldKey->second, rule->key));
      if (changed && !r.disablesAnimations) {
        r.animation = rule->animation;
        own = false;
      }
      noteKey(n.id, rule->key);
    }
    if (!(r.animation == before)) own = false;
  }
  const Transaction& t = ruled ? *ruled : given;
  if (whole_ || leftParents_.contains(n.id)) {
    if (t.animation)
      effective_.insert_or_assign(n.id, Effective{*t.animation, own});
    else
      effective_.erase(n.id);
  }
  const RenderNode* old = was.shown;
  const bool wasShown = old != nullptr;
  auto& tracks = a_.tracks_;
  if (wasShown) {
    auto track = tracks.find(n.id);
    // A view's values are listed only where something moves it: most views of a rebuild are
    // neither moving nor placed anew, with an animation or without.
    if (track == tracks.end() && (!t.animation || sameChannels(n, *old))) {
      visitChildren(n, was, t, own, wasShown);
      return;
    }
    // Out of sight on all its way: it is where it goes at once. (A motion that repeats goes on
    // as long as its view is shown, and is seen whenever the view comes into sight.)
    if (seen_ && !(t.animation && t.animation->repeats()) && !mayShowOnTheWay(*old, n, *seen_)) {
      if (track != tracks.end()) tracks.erase(track);
      visitChildren(n, was, t, own, wasShown);
      return;
    }
    const std::vector<double> goal = channels(n);
    const std::vector<double> current = channels(*old);
    const bool sameShape = current.size() == goal.size();
    if (track != tracks.end() && track->second.target == goal) {
      // Still on its way to the same place.
      track->second.way = way_;
    } else if (t.animation && sameShape && current != goal) {
      Track next = trackFor(*t.animation, own, goal);
      for (std::size_t i = 0; i < goal.size(); ++i) next.x0[i] = current[i] - goal[i];
      if (track != tracks.end() && t.animation->isSpring()) next.v0 = velocityAt(track->second, now_);
      tracks.insert_or_assign(n.id, std::move(next));
    } else {
      tracks.erase(n.id);
    }
  } else {
    tracks.erase(n.id);
    std::erase_if(a_.ghosts_, [&](const Ghost& g) { return g.node.id == n.id; });
    if (parentWasShown && a_.target_ && t.animation) {
      const Transition transition = transitionOf(n);
      RenderNode from = n;
      from.effect = effectFor(transition.insertion(), transition, n.frame);
      if (!seen_ || t.animation->repeats() || mayShowOnTheWay(from, n, *seen_)) {
        const std::vector<double> goal = channels(n);
        const std::vector<double> start = channels(from);
        Track next = trackFor(*t.animation, own, goal);
        for (std::size_t i = 0; i < goal.size(); ++i) next.x0[i] = start[i] - goal[i];
        tracks.insert_or_assign(n.id, std::move(next));
      }
    }
  }
  visitChildren(n, was, t, own, wasShown);
}

void Animator::retarget(std::shared_ptr<const RenderTree> target, const Transaction& transaction,
                        platform::MonoTime now) {
  // The transaction's completion waits for the tracks made with its own animation; a view that
  // swaps in another animation (a keyed one, an edited transaction) moves outside it.
  std::shared_ptr<Completion> completion;
  if (!transaction.completions.empty()) {
    completion = std::make_shared<Completion>(Completion{transaction.completions});
    completions_.push_back(completion);
  }
  // The same placed tree again: no view comes, goes or has a new place, so what moves goes on.
  if (target == target_) return;
  stats_.viewsWalked = stats_.viewsVisited = 0;
  std::unique_ptr<RenderNode> moving;
  std::shared_ptr<const RenderNode> presentedNow;
  const RenderNode* shown = nullptr;
  if (target_) {
    // What is shown now, without the views already on their way out: the last tree itself
    // unless something moves.
    std::erase_if(tracks_, [&](const auto& entry) { return finished(entry.second, now); });
    std::erase_if(ghosts_, [&](const Ghost& g) { return finished(g.track, now); });
    shown = &target_->rootNode();
    if (!tracks_.empty() && ghosts_.empty()) {
      // The frame shown at this moment, made from a tree shown before where one is free.
      presentedNow = present(now);
      shown = presentedNow.get();
    } else if (!tracks_.empty()) {
      moving = std::make_unique<RenderNode>(target_->rootNode());
      presentAlong(*moving, now, ways());
      shown = moving.get();
    }
  }
  Pass(*this, target->rootNode(), target_ ? &target_->rootNode() : nullptr, shown, std::move(completion), now)
      .run(transaction);
  target_ = std::move(target);
  // The frames shown before show the tree before.
  frames_ = {};
}

}  // namespace ui
