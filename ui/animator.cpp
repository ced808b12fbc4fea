#include "ui/animator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

#include "ui/animatable_content.h"
#include "ui/matched_geometry.h"

namespace ui {
namespace {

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

double seconds(platform::MonoTime from, platform::MonoTime to) { return platform::toSeconds(to - from); }

// The views of a placed tree by identity, the first placed where two share one. A sorted list:
// a tree is indexed twice on every rebuild and holds a few dozen views.
class ViewsById {
 public:
  explicit ViewsById(const RenderNode* root) {
    if (root) add(*root);
    std::stable_sort(views_.begin(), views_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const RenderNode* find(ViewId id) const {
    const auto it = std::lower_bound(views_.begin(), views_.end(), id, [](const auto& v, ViewId key) { return v.first < key; });
    return it != views_.end() && it->first == id ? it->second : nullptr;
  }
  bool contains(ViewId id) const { return find(id) != nullptr; }

 private:
  void add(const RenderNode& n) {
    views_.emplace_back(n.id, &n);
    for (const auto& c : n.children) add(c);
  }
  std::vector<std::pair<ViewId, const RenderNode*>> views_;
};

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

void recomputeOpacity(RenderNode& n, double parent) {
  n.opacity = parent * n.anim.opacity * n.effect.opacity;
  if (n.children.empty()) return;
  for (auto& c : n.children.edit()) recomputeOpacity(c, n.opacity);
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
    if (const auto* content = dynamic_cast<const AnimatableContentNode*>(n.node)) content->rebuildFor(n);
}

std::vector<double> Animator::valueAt(const Track& t, platform::MonoTime now) {
  const double s = seconds(t.start, now);
  if (t.keyframes) {
    std::vector<double> v = t.target;
    const std::vector<double> own = sequenceAt(t.rest, *t.keyframes, s);
    std::copy(own.begin(), own.end(), v.end() - static_cast<std::ptrdiff_t>(own.size()));
    return v;
  }
  std::vector<double> v(t.target.size());
  if (t.animation.isSpring() && !t.animation.repeats()) {
    // Springs carry the velocity they were interrupted with.
    const double local = t.animation.activeTime(s);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = t.target[i] + t.animation.springDisplacement(t.x0[i], t.v0[i], local);
    return v;
  }
  const double p = t.animation.progress(s);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = t.target[i] + t.x0[i] * (1 - p);
  return v;
}

std::vector<double> Animator::velocityAt(const Track& t, platform::MonoTime now) {
  const auto h = std::chrono::microseconds(500);
  const std::vector<double> a = valueAt(t, now - h), b = valueAt(t, now + h);
  std::vector<double> v(a.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = (b[i] - a[i]) / platform::toSeconds(2 * h);
  return v;
}

bool Animator::finished(const Track& t, platform::MonoTime now) {
  const double s = seconds(t.start, now);
  if (t.keyframes) return s >= sequenceLength(*t.keyframes);
  for (std::size_t i = 0; i < t.x0.size(); ++i)
    if (!t.animation.isFinished(s, t.x0[i], t.v0[i])) return false;
  return true;
}

bool Animator::isTimeline(const RenderNode& n) const {
  return std::any_of(timelines_.begin(), timelines_.end(), [&](const auto& t) { return t.second == n.node; });
}

std::optional<platform::MonoTime> Animator::nextStepAfter(platform::MonoTime now) const {
  std::optional<platform::MonoTime> first;
  for (const auto& t : timelines_) {
    const platform::MonoTime next = t.second->nextStepAfter(now);
    if (!first || next < *first) first = next;
  }
  return first;
}

void Animator::presentAt(RenderNode& n, platform::MonoTime now) {
  if (auto it = tracks_.find(n.id); it != tracks_.end()) apply(n, valueAt(it->second, now));
  if (!timelines_.empty() && isTimeline(n)) static_cast<const SteppedTimelineNode*>(n.node)->showStepAt(n, now);
}

bool Animator::markPaths(const RenderNode& n, std::unordered_set<ViewId>& onPath) const {
  bool holds = tracks_.contains(n.id) || (!timelines_.empty() && isTimeline(n));
  for (const RenderNode& c : n.children) holds = markPaths(c, onPath) || holds;
  if (holds) onPath.insert(n.id);
  return holds;
}

void Animator::presentTargets(RenderNode& root, platform::MonoTime now) {
  // Only the branches that lead to a moving view are made the shown tree's own; the rest stays
  // shared with the laid-out tree, so a small animation in a large tree copies a few nodes.
  std::unordered_set<ViewId> onPath;
  markPaths(root, onPath);
  presentAlong(root, now, onPath);
}

void Animator::presentAlong(RenderNode& n, platform::MonoTime now, const std::unordered_set<ViewId>& onPath) {
  presentAt(n, now);
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (onPath.contains(n.children[i].id)) presentAlong(n.children.at(i), now, onPath);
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

void Animator::addGhosts(RenderNode& n, platform::MonoTime now) {
  if (!n.children.empty())
    for (auto& c : n.children.edit()) addGhosts(c, now);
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
  std::erase_if(tracks_, [&](const auto& entry) { return finished(entry.second, now); });
  std::erase_if(ghosts_, [&](const Ghost& g) { return finished(g.track, now); });
  // At rest what is shown is the tree as laid out, so it is shown as it is, not copied.
  if (!isAnimating()) {
    frames_ = {};
    return std::shared_ptr<const RenderNode>(target_, &target_->rootNode());
  }
  // What is shown keeps alive the trees its views were placed from.
  std::vector<std::shared_ptr<const RenderTree>> owners{target_};
  for (const auto& g : ghosts_) owners.push_back(g.owner);
  const auto copyOfTarget = [&] {
    return std::shared_ptr<RenderNode>(new RenderNode(target_->rootNode()),
                                       [owners = std::move(owners)](RenderNode* n) { delete n; });
  };
  if (!ghosts_.empty()) {
    std::shared_ptr<RenderNode> shown = copyOfTarget();
    presentTargets(*shown, now);
    addGhosts(*shown, now);
    recomputeOpacity(*shown, 1);
    return shown;
  }
  // The ways to the moving views stay as they were while the tree and its tracks do: tracks are
  // added only with a new tree, and one that ends makes them fewer.
  const bool sameTree = !paths_.tree.owner_before(target_) && !target_.owner_before(paths_.tree);
  if (!sameTree || paths_.tracks != tracks_.size()) {
    paths_ = {target_, tracks_.size(), {}, paths_.ways + 1};
    markPaths(target_->rootNode(), paths_.onPath);
    frames_ = {};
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
  presentAlong(*shown, now, paths_.onPath);
  refreshOpacity(*shown, 1, paths_.onPath);
  return shown;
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
      presentTargets(*moving, now);
      shown = moving.get();
    }
  }
  // Both trees are indexed only when a view's past place is asked for: a change made without an
  // animation, while nothing moves, looks only at the views that set animations of their own.
  std::optional<ViewsById> beforeIndex, afterIndex;
  const auto before = [&]() -> const ViewsById& {
    if (!beforeIndex) beforeIndex.emplace(shown);
    return *beforeIndex;
  };
  const auto after = [&]() -> const ViewsById& {
    if (!afterIndex) afterIndex.emplace(&target->rootNode());
    return *afterIndex;
  };
  const bool anyMoving = !tracks_.empty() || !ghosts_.empty();
  Transaction root = transaction;
  root.completions.clear();
  // The animation each placed view's children change with, where it has one; where two views
  // share an identity, the later one's counts.
  struct Effective {
    Animation animation;
    bool own;
  };
  std::unordered_map<ViewId, Effective> effective;
  std::unordered_map<ViewId, std::any> keys;
  auto trackFor = [&](const Animation& animation, bool own, std::vector<double> goal) {
    Track next{animation, now, std::move(goal), {}, {}, own ? completion : nullptr};
    next.x0.assign(next.target.size(), 0.0);
    next.v0.assign(next.target.size(), 0.0);
    return next;
  };

  // The keys the rules and sequences in a subtree watch, as they stand.
  std::function<void(const RenderNode&)> keepKeys = [&](const RenderNode& n) {
    if (const TransactionRule* rule = n.node->transactionRule(); rule && rule->key.has_value())
      keys.emplace(n.id, rule->key);
    if (const auto* content = dynamic_cast<const AnimatableContentNode*>(n.node); content && content->sequence())
      keys.emplace(n.id, content->sequence()->trigger);
    for (const auto& c : n.children)
      if (c.holds & kHoldsTransactionRule) keepKeys(c);
  };

  std::function<void(const RenderNode&, const Transaction&, bool, bool)> visit;
  // A stepped timeline's content is built again at its steps, not moved: nothing inside it
  // animates from one placement to the next.
  const auto visitChildren = [&](const RenderNode& n, const Transaction& t, bool own, bool wasShown) {
    if (dynamic_cast<const SteppedTimelineNode*>(n.node)) return;
    for (const auto& c : n.children) visit(c, t, own, wasShown);
  };
  visit = [&](const RenderNode& n,
                                                                                     const Transaction& given,
                                                                                     bool own, bool parentWasShown) {
    // Without an animation, with nothing moving, a subtree without rules of its own changes at
    // once: there is nothing to look at in it.
    if (!given.animation && !anyMoving && !(n.holds & kHoldsTransactionRule)) return;
    // A view the new layout took over as it was placed before: nothing in it has moved or
    // changed, so what moves in it goes on, and its rules keep watching the keys they had.
    if (before().find(n.id) == &n) {
      if (n.holds & kHoldsTransactionRule) keepKeys(n);
      return;
    }
    // Copied only where a rule changes it.
    std::optional<Transaction> ruled;
    if (const TransactionRule* rule = n.node->transactionRule()) {
      Transaction& r = ruled.emplace(given);
      const std::optional<Animation> was = r.animation;
      if (rule->change) rule->change(r);
      if (rule->key.has_value()) {
        auto old = keys_.find(n.id);
        const bool changed = old != keys_.end() && !(rule->keyEqual && rule->keyEqual(old->second, rule->key));
        if (changed && !r.disablesAnimations) {
          r.animation = rule->animation;
          own = false;
        }
        keys.emplace(n.id, rule->key);
      }
      if (!(r.animation == was)) own = false;
    }
    const Transaction& t = ruled ? *ruled : given;
    if (t.animation)
      effective.insert_or_assign(n.id, Effective{*t.animation, own});
    else
      effective.erase(n.id);
    const RenderNode* old = before().find(n.id);
    const bool wasShown = old != nullptr;
    if (const auto* content = dynamic_cast<const AnimatableContentNode*>(n.node); content && content->sequence()) {
      const auto& sequence = *content->sequence();
      auto previous = keys_.find(n.id);
      const bool triggered = wasShown && previous != keys_.end() &&
                             !(sequence.equal && sequence.equal(previous->second, sequence.trigger));
      keys.emplace(n.id, sequence.trigger);
      auto running = tracks_.find(n.id);
      if (triggered || (running != tracks_.end() && running->second.keyframes)) {
        if (triggered) {
          Track next = trackFor(Animation::linear(), false, channels(n));
          next.keyframes = sequence.keyframes;
          next.rest = n.anim.values;
          tracks_.insert_or_assign(n.id, std::move(next));
        } else {
          running->second.target = channels(n);
          running->second.rest = n.anim.values;
        }
        visitChildren(n, t, own, wasShown);
        return;
      }
    }
    if (wasShown) {
      auto track = tracks_.find(n.id);
      // A view's values are listed only where something moves it: most views of a rebuild are
      // neither moving nor placed anew, with an animation or without.
      if (track == tracks_.end() && (!t.animation || sameChannels(n, *old))) {
        visitChildren(n, t, own, wasShown);
        return;
      }
      const std::vector<double> goal = channels(n);
      const std::vector<double> current = channels(*old);
      const bool sameShape = current.size() == goal.size();
      if (track != tracks_.end() && track->second.target == goal) {
        // Still on its way to the same place.
      } else if (t.animation && sameShape && current != goal) {
        Track next = trackFor(*t.animation, own, goal);
        for (std::size_t i = 0; i < goal.size(); ++i) next.x0[i] = current[i] - goal[i];
        if (track != tracks_.end() && t.animation->isSpring()) next.v0 = velocityAt(track->second, now);
        tracks_.insert_or_assign(n.id, std::move(next));
      } else {
        tracks_.erase(n.id);
      }
    } else {
      tracks_.erase(n.id);
      std::erase_if(ghosts_, [&](const Ghost& g) { return g.node.id == n.id; });
      if (parentWasShown && target_ && t.animation) {
        const std::vector<double> goal = channels(n);
        const Transition transition = transitionOf(n);
        RenderNode from = n;
        from.effect = effectFor(transition.insertion(), transition, n.frame);
        const std::vector<double> start = channels(from);
        Track next = trackFor(*t.animation, own, goal);
        for (std::size_t i = 0; i < goal.size(); ++i) next.x0[i] = start[i] - goal[i];
        tracks_.insert_or_assign(n.id, std::move(next));
      }
    }
    visitChildren(n, t, own, wasShown);
  };
  visit(target->rootNode(), root, true, true);

  // Views that left: the first of each removed branch plays its removal, if its parent changed
  // inside an animation.
  // A view that left takes its own motion with it, and the motion of every view inside it: a
  // pulse repeating forever inside a removed row would otherwise keep the host drawing frames.
  // (A view inside it that moved to another branch keeps its own.)
  std::function<void(const RenderNode&)> forgetTracks = [&](const RenderNode& n) {
    if (!after().contains(n.id)) tracks_.erase(n.id);
    for (const auto& c : n.children) forgetTracks(c);
  };
  std::function<void(const RenderNode&)> removed = [&](const RenderNode& parent) {
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
      const RenderNode& c = parent.children[i];
      if (after().contains(c.id)) {
        removed(c);
        continue;
      }
      forgetTracks(c);
      const auto t = effective.find(parent.id);
      if (t == effective.end()) continue;
      const Transition transition = transitionOf(c);
      Ghost g{parent.id, i, c, target_, {}};
      dropMovedSources(g.node, [&](ViewId id) { return after().contains(id); });
      refuseHits(g.node);
      RenderNode to = c;
      to.effect = effectFor(transition.removal(), transition, c.frame);
      const std::vector<double> from = channels(c), goal = channels(to);
      g.track = trackFor(t->second.animation, t->second.own, goal);
      for (std::size_t k = 0; k < goal.size(); ++k) g.track.x0[k] = from[k] - goal[k];
      ghosts_.push_back(std::move(g));
    }
  };
  // Only a view whose parent changed inside an animation plays its removal, and only a view on
  // its way somewhere has a track to drop.
  if (shown && (!effective.empty() || !tracks_.empty()) && after().contains(shown->id)) removed(*shown);

  // The timelines the new tree shows, found where something starts animations.
  timelines_.clear();
  std::function<void(const RenderNode&)> findTimelines = [&](const RenderNode& n) {
    if (const auto* timeline = dynamic_cast<const SteppedTimelineNode*>(n.node); timeline && timeline->startsAnimations())
      timelines_.emplace_back(n.id, timeline);
    for (const auto& c : n.children)
      if (c.holds & kHoldsTransactionRule) findTimelines(c);
  };
  if (target->rootNode().holds & kHoldsTransactionRule) findTimelines(target->rootNode());

  keys_ = std::move(keys);
  target_ = std::move(target);
}

}  // namespace ui
