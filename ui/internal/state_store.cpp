#include "ui/internal/state_store.h"

#include <algorithm>
#include <optional>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "ui/internal/component_node.h"
#include "ui/internal/layout_reuse.h"

namespace ui {

void detail::ComponentRecord::cancelTasksFrom(std::size_t index) {
  for (std::size_t i = index; i < tasks.size(); ++i) *tasks[i].cancelled = true;
  if (index < tasks.size()) tasks.resize(index);
}

StateStore::~StateStore() {
  for (auto& [id, record] : records_) record->cancelTasksFrom(0);
}

bool StateStore::markDirty(ViewId id) {
  auto it = records_.find(id);
  if (it == records_.end()) return true;  // gone: nothing of it is shown
  it->second->dirty = true;
  marked_.push_back(id);
  return !it->second->builtDuringLayout;
}

void StateStore::markAllDirty() {
  for (auto& [id, record] : records_) record->dirty = true;
  allDirty_ = true;
}

void StateStore::beginBuild() {
  ++build_;
  order_.clear();
  visited_ = 0;
  made_ = 0;
  kept_ = 0;
  dirtyBelow_.clear();
  // Every body runs again, so every component is visited and whatever left is found.
  sweep_ = std::exchange(allDirty_, false);
  keepLayoutBuilt_ = false;
  for (ViewId id : marked_) {
    const detail::ComponentRecord* at = find(id);
    if (!at || !at->dirty) continue;
    // Up to the first component already on another marked one's path.
    for (auto up = at->parent; up;) {
      std::vector<ViewId>& below = dirtyBelow_[*up];
      const bool known = !below.empty();
      if (std::find(below.begin(), below.end(), at->id) == below.end()) below.push_back(at->id);
      if (known) break;
      at = find(*up);
      if (!at) break;
      up = at->parent;
    }
  }
  marked_.clear();
}

detail::ComponentRecord& StateStore::record(ViewId id) {
  auto& slot = records_[id];
  if (!slot) {
    slot = std::make_unique<detail::ComponentRecord>();
    slot->id = id;
  }
  return *slot;
}

detail::ComponentRecord* StateStore::find(ViewId id) {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : it->second.get();
}

detail::ComponentRecord& StateStore::enter(ViewId id) {
  detail::ComponentRecord& record = this->record(id);
  // A view placed twice under one identity is built twice; its state is shared.
  if (record.seenIn == build_) {
    record.placedTwice = true;
  } else {
    record.seenIn = build_;
    record.taskCursor = 0;
    record.subscriptions.clear();
    order_.push_back(id);
  }
  record.dirty = false;
  return record;
}

void StateStore::keep(detail::ComponentRecord& record) {
  if (record.seenIn == build_) return;
  record.seenIn = build_;
  order_.push_back(record.id);
  ++kept_;
}

void StateStore::markAlive() {
  // From the components placed in this build (or kept by the layout) down through the bodies
  // that hold them: each record and each body's list is looked at once.
  std::vector<detail::ComponentRecord*>& reached = reached_;
  reached.clear();
  for (auto& [id, record] : records_) {
    if (record->seenIn == build_ || (keepLayoutBuilt_ && record->builtDuringLayout)) {
      record->aliveIn = build_;
      reached.push_back(record.get());
    }
  }
  while (!reached.empty()) {
    const detail::ComponentRecord* holder = reached.back();
    reached.pop_back();
    for (ViewId id : holder->inner) {
      detail::ComponentRecord* held = find(id);
      if (!held || held->aliveIn == build_ || held->parent != holder->id) continue;
      held->aliveIn = build_;
      reached.push_back(held);
    }
  }
}

std::vector<std::function<void()>> StateStore::endBuild() {
  std::vector<std::function<void()>> work;
  for (ViewId id : order_) {
    detail::ComponentRecord& record = *records_.at(id);
    record.cancelTasksFrom(record.taskCursor);
    record.appeared = true;
    for (auto& w : record.afterBuild) work.push_back(std::move(w));
    record.afterBuild.clear();
  }
  if (!std::exchange(sweep_, false)) return work;
  markAlive();
  for (auto it = records_.begin(); it != records_.end();) {
    if (it->second->aliveIn == build_) {
      ++it;
      continue;
    }
    it->second->cancelTasksFrom(0);
    if (it->second->onDisappear) work.push_back(std::move(it->second->onDisappear));
    if (it->second->builtDuringLayout) --builtDuringLayout_;
    it = records_.erase(it);
  }
  return work;
}

View TreeResolver::build(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env) {
  if (auto it = ahead_.find(id); it != ahead_.end()) {
    View kept = std::move(it->second.second);
    const bool fits = it->second.first == size;
    ahead_.erase(it);
    if (fits) return kept;
  }
  View built = content(size);
  // What it builds hangs off no component's body: it is found again only by laying out.
  std::vector<Enclosing> enclosing = std::exchange(enclosing_, {});
  std::vector<std::uint32_t> path = std::exchange(path_, {});
  ++duringLayout_;
  View resolved = resolve(built, built.node().identity(id, 0), env);
  --duringLayout_;
  enclosing_ = std::move(enclosing);
  path_ = std::move(path);
  return resolved;
}

View TreeResolver::buildAhead(const std::function<View(Size)>& content, Size size, ViewId id,
                              const Environment& env) {
  View built = build(content, size, id, env);
  ahead_.insert_or_assign(id, std::make_pair(size, built));
  return built;
}

View TreeResolver::resolve(const View& view, ViewId id, const Environment& env) {
  return resolveAgainst(view, id, env, nullptr);
}

View TreeResolver::resolveAgainst(const View& view, ViewId id, const Environment& env, const View* before,
                                  const View* beforeInput, bool known) {
  const Node& node = view.node();
  // A component's node is of that one final type: its type alone tells it, at every view met.
  if (typeid(node) == typeid(ComponentNode)) return resolveComponent(view, static_cast<const ComponentNode&>(node), id, env);
  // Without `beforeInput` the view is the very one `before` was resolved from; with it, only when
  // it is the view the last build held here. A view of a body built again that kept it (a row
  // of a list that did not change) then answers what it resolved to, made nowhere again.
  const bool asInput = !beforeInput || &beforeInput->node() == &node;
  // The very view the last build held here, holding no component to build again: what it
  // resolved to then, its components kept unvisited (a row of a list the body kept whole).
  if (before && beforeInput && asInput && known && keepsUnvisited()) return *before;
  const ChildViews children(node);
  if (children.empty()) {
    if (before && beforeInput && (asInput || (known && takesPlaceOf(node, before->node())))) return *before;
    return view;
  }
  const Environment* inner = &env;
  // Made only where the node changes it: most views met hand theirs down as it is.
  std::optional<Environment> changed;
  // A view built anew that changes the environment may change it otherwise than the view the
  // last build held here: the views below do not see the environment they saw then.
  const bool changesAnew = node.altersEnvironment() && !asInput && !enclosing_.empty();
  if (node.altersEnvironment()) {
    changed.emplace(env);
    node.changeEnvironment(*changed);
    inner = &*changed;
  }
  std::optional<ChildViews> earlier, earlierInput;
  if (before) earlier.emplace(before->node());
  if (before && beforeInput) earlierInput.emplace(beforeInput->node());
  // The views of `before` and `beforeInput` stand in the same places: the children of a node
  // made anew are still met with the ones the last build held where they stand, as far as both
  // hold children (a list grown or shrunk at its end meets the rows it kept).
  const bool aligned = earlier && earlier->size() == (earlierInput ? earlierInput->size() : children.size());
  const bool matched = aligned && earlier->size() == children.size();
  const std::size_t paired = aligned ? std::min(earlier->size(), children.size()) : 0;
  // Built anew like the view before it (the same kind and values, known as it was): it stands for
  // that view, made again around the children that resolve otherwise, if any.
  const bool likeBefore = matched && beforeInput && !asInput && known && alike(node, before->node());
  // Whether every child resolves to the view before in its place, and those that do not.
  bool childrenAsBefore = matched;
  Node::ReplacedChildren changedFromBefore;
  // The children that resolve to other views: the node is made again around those alone, so a
  // long stack with a row built again shares the rest of its children with the one built.
  Node::ReplacedChildren resolvedChildren;
  if (changesAnew) ++enclosing_.back().envChanges;
  path_.push_back(0);
  for (std::size_t i = 0; i < children.size(); ++i) {
    path_.back() = static_cast<std::uint32_t>(i);
    const ViewId childId = children[i].node().identity(id, node.childSlot(i));
    const View* childBefore = i < paired ? &(*earlier)[i] : nullptr;
    const View* childInput = i < paired && earlierInput ? &(*earlierInput)[i] : nullptr;
    // A child stands for the view before it, or keeps the components that view held, only where
    // it is known as that view was: rows swapped under equal looks are not each other.
    const bool childKnown =
        known && childInput && childInput->node().identity(id, beforeInput->node().childSlot(i)) == childId;
    View resolved = resolveAgainst(children[i], childId, *inner, childBefore, childInput, childKnown);
    if (matched && &resolved.node() != &(*earlier)[i].node()) {
      childrenAsBefore = false;
      if (likeBefore) changedFromBefore.emplace_back(i, resolved);
    }
    if (&resolved.node() != &children[i].node()) resolvedChildren.emplace_back(i, std::move(resolved));
  }
  path_.pop_back();
  if (changesAnew) --enclosing_.back().envChanges;
  if (childrenAsBefore && asInput) return *before;
  if (likeBefore && childrenAsBefore) {
    // Around the very children it held: that view, as the body's comparison with its last build
    // would find it, without a copy made to be dropped.
    if (node.input()) adoptions_.emplace_back(&node, &before->node());
    return *before;
  }
  if (likeBefore) {
    // Around a few children resolved anew (a list with a row built again): made from that view
    // around those few, sharing the rest of what it holds, rather than from the new one around
    // every child it resolved to a view before.
    View made(before->node().withChildrenReplaced(std::move(changedFromBefore)));
    if (node.input()) made.node().adoptHandlers(node);
    store_.countMade();
    predecessors_.emplace(&made.node(), *before);
    return made;
  }
  if (resolvedChildren.empty()) return view;
  View remade(node.withChildrenReplaced(std::move(resolvedChildren)));
  store_.countMade();
  if (matched && asInput) {
    predecessors_.emplace(&remade.node(), *before);
    noteReconciled(remade, *before);
  }
  return remade;
}

void TreeResolver::noteReconciled(const View& made, const View& from) {
  reconciled_.insert_or_assign(&made.node(), std::make_pair(made, from));
}

bool TreeResolver::alike(const Node& now, const Node& before) {
  return typeid(now) == typeid(before) && !now.contentBuilder() && !before.contentBuilder() && now.sameAs(before);
}

bool TreeResolver::takesPlaceOf(const Node& now, const Node& before) {
  if (!alike(now, before)) return false;
  if (now.input()) adoptions_.emplace_back(&now, &before);
  return true;
}

bool TreeResolver::keepsUnvisited() {
  if (enclosing_.empty() || duringLayout_ > 0) return false;
  Enclosing& at = enclosing_.back();
  if (!at.collects || !at.innerBefore || !at.envAsBefore || at.envChanges > 0) return false;
  const std::span<const std::uint32_t> here(path_.data() + at.pathStart, path_.size() - at.pathStart);
  const std::vector<ViewId>& inner = *at.innerBefore;
  // The components the last build met before this view: the walk has passed them.
  for (; at.nextBefore < inner.size(); ++at.nextBefore) {
    const detail::ComponentRecord* passed = store_.find(inner[at.nextBefore]);
    if (!passed) return false;
    if (!std::lexicographical_compare(passed->path.begin(), passed->path.end(), here.begin(), here.end())) break;
  }
  // Those it met inside it, each to stand as it was resolved, with nothing below it to build.
  held_.clear();
  for (std::size_t k = at.nextBefore; k < inner.size(); ++k) {
    detail::ComponentRecord* r = store_.find(inner[k]);
    if (!r) return false;
    if (r->path.size() < here.size() || !std::equal(here.begin(), here.end(), r->path.begin())) break;
    if (r->parent != at.record->id || r->dirty || r->placedTwice || r->builtDuringLayout || !r->resolved ||
        !r->env || !r->input || store_.placedInThisBuild(*r) || store_.dirtyBelow(r->id))
      return false;
    held_.push_back(r);
  }
  for (detail::ComponentRecord* r : held_) {
    store_.keep(*r);
    at.record->inner.push_back(r->id);
  }
  at.nextBefore += held_.size();
  return true;
}

void TreeResolver::handOverHandlers() {
  for (auto [rebuilt, taken] : adoptions_) taken->adoptHandlers(*rebuilt);
  adoptions_.clear();
}

const Node* TreeResolver::predecessor(const Node& node) const {
  auto it = predecessors_.find(&node);
  return it == predecessors_.end() ? nullptr : &it->second.node();
}

namespace {

const View& builtOf(const View& resolved) { return static_cast<const ComponentNode&>(resolved.node()).child(); }

}  // namespace

std::optional<View> TreeResolver::resolveAlongPaths(detail::ComponentRecord& record, const View& before,
                                                    const std::vector<ViewId>& targets) {
  std::vector<Target> found;
  found.reserve(targets.size());
  for (ViewId id : targets) {
    detail::ComponentRecord* target = store_.find(id);
    if (!target || target->parent != record.id || !target->input || !target->env || !target->resolved ||
        target->builtDuringLayout || target->placedTwice || store_.placedInThisBuild(*target))
      return std::nullopt;
    found.push_back({target});
  }
  std::sort(found.begin(), found.end(), [](const Target& a, const Target& b) { return a.record->path < b.record->path; });
  // Every path is checked before any body runs: a body run on the way to a path that no longer
  // leads anywhere would run again in the whole walk that follows.
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::vector<std::uint32_t>& path = found[i].record->path;
    if (i + 1 < found.size()) {
      const std::vector<std::uint32_t>& next = found[i + 1].record->path;
      if (next.size() >= path.size() && std::equal(path.begin(), path.end(), next.begin())) return std::nullopt;
    }
    View at = before;
    for (std::uint32_t index : path) {
      const ChildViews children(at.node());
      if (index >= children.size()) return std::nullopt;
      View next = children[index];
      at = std::move(next);
    }
    if (&at.node() != &found[i].record->resolved->node()) return std::nullopt;
  }
  enclosing_.push_back({&record, path_.size(), false});
  std::optional<View> resolved = walkPaths(before, 0, found);
  enclosing_.pop_back();
  return resolved;
}

std::optional<View> TreeResolver::walkPaths(const View& before, std::size_t depth, std::span<const Target> targets) {
  const Target& first = targets.front();
  if (first.record->path.size() == depth) {
    // The component itself, where it was resolved last time.
    if (targets.size() != 1 || &before.node() != &first.record->resolved->node()) return std::nullopt;
    detail::ComponentRecord& target = *first.record;
    const View input = *target.input;
    const Environment env = *target.env;
    return resolveComponent(input, static_cast<const ComponentNode&>(input.node()), target.id, env);
  }
  const ChildViews children(before.node());
  // Children made again, by index: most often one, so the node is copied with that one changed.
  std::vector<std::pair<std::size_t, View>> remade;
  for (std::size_t from = 0; from < targets.size();) {
    if (targets[from].record->path.size() <= depth) return std::nullopt;
    const std::uint32_t index = targets[from].record->path[depth];
    std::size_t to = from + 1;
    while (to < targets.size() && targets[to].record->path.size() > depth && targets[to].record->path[depth] == index)
      ++to;
    if (index >= children.size()) return std::nullopt;
    std::optional<View> child = walkPaths(children[index], depth + 1, targets.subspan(from, to - from));
    if (!child) return std::nullopt;
    if (&child->node() != &children[index].node()) remade.emplace_back(index, std::move(*child));
    from = to;
  }
  if (remade.empty()) return before;
  View made(before.node().withChildrenReplaced(std::move(remade)));
  store_.countMade();
  predecessors_.emplace(&made.node(), before);
  noteReconciled(made, before);
  return made;
}

View TreeResolver::resolveComponent(const View& view, const ComponentNode& node, ViewId id, const Environment& env) {
  store_.countVisit();
  Enclosing* outer = enclosing_.empty() ? nullptr : &enclosing_.back();
  detail::ComponentRecord& record = store_.record(id);
  if (outer) {
    record.parent = outer->record->id;
    if (outer->collects) {
      outer->record->inner.push_back(id);
      record.path.assign(path_.begin() + static_cast<std::ptrdiff_t>(outer->pathStart), path_.end());
    }
  } else {
    record.parent = std::nullopt;
  }
  store_.setBuiltDuringLayout(record, duringLayout_ > 0);
  if (record.builtDuringLayout) store_.mayHaveRemoved();
  const bool unchanged = reuse_ && !store_.placedInThisBuild(record) && !record.placedTwice && !record.dirty &&
                         record.resolved && record.env && *record.env == env &&
                         static_cast<const ComponentNode&>(record.input->node()).buildsAs(node);
  // Built from equal inputs, it keeps the newest ones: a later change of its state runs the body
  // its parent handed it last.
  if (unchanged) record.input = view;
  const std::vector<ViewId>* dirtyBelow = unchanged ? store_.dirtyBelow(id) : nullptr;
  if (unchanged && !dirtyBelow) {
    store_.keep(record);
    return *record.resolved;
  }
  std::vector<ViewId> innerBefore;
  innerBefore.swap(record.inner);
  // A body walked whole mostly holds the components it held: a list's sixty rows are collected
  // without growing the list of them step by step.
  auto collectInner = [&] { record.inner.reserve(innerBefore.size()); };
  if (unchanged) {
    // Its own body stands; only components below it are built again, found along their paths.
    store_.keep(record);
    const View& before = builtOf(*record.resolved);
    std::optional<View> resolved = resolveAlongPaths(record, before, *dirtyBelow);
    if (resolved) {
      record.inner.swap(innerBefore);
    } else {
      collectInner();
      enclosing_.push_back({&record, path_.size(), true});
      resolved = resolveAgainst(*record.body, record.body->node().identity(id, 0), env, &before);
      enclosing_.pop_back();
      if (record.inner != innerBefore) store_.mayHaveRemoved();
    }
    if (&resolved->node() != &before.node()) {
      View last = *record.resolved;
      record.resolved = View(node.withBody(std::move(*resolved)));
      store_.countMade();
      noteReconciled(*record.resolved, last);
    }
    return *record.resolved;
  }
  store_.enter(id);
  View body;
  {
    Component context(record, env, store_.host());
    body = node.body()(context);
  }
  collectInner();
  enclosing_.push_back({&record, path_.size(), true});
  // The views the body built again that are the very ones its last build held in their places
  // answer what they resolved to then.
  std::optional<std::pair<View, View>> bodyBefore;  // resolved, and as built
  if (reuse_ && record.resolved && record.body) {
    bodyBefore.emplace(builtOf(*record.resolved), *record.body);
    Enclosing& walk = enclosing_.back();
    walk.innerBefore = &innerBefore;
    walk.envAsBefore = record.env && *record.env == env;
  }
  const ViewId bodyId = body.node().identity(id, 0);
  View resolved = resolveAgainst(body, bodyId, env, bodyBefore ? &bodyBefore->first : nullptr,
                                 bodyBefore ? &bodyBefore->second : nullptr,
                                 bodyBefore && bodyBefore->second.node().identity(id, 0) == bodyId);
  enclosing_.pop_back();
  if (record.inner != innerBefore) store_.mayHaveRemoved();
  record.input = view;
  record.env = env;
  record.body = std::move(body);
  // Built equal to last time, it answers the views placed last time, taking the handlers of
  // the new build; built partly equal, it answers those of its views that are.
  if (reuse_ && record.resolved) {
    const View& before = builtOf(*record.resolved);
    std::vector<std::pair<const Node*, const Node*>> adoptions;
    View kept = keepAlike(resolved, before, resolved.node().identity(id, 0), adoptions);
    for (auto [rebuilt, taken] : adoptions) taken->adoptHandlers(*rebuilt);
    if (&kept.node() != &before.node()) {
      View last = *record.resolved;
      record.resolved = View(node.withBody(std::move(kept)));
      store_.countMade();
      noteReconciled(*record.resolved, last);
    }
  } else {
    record.resolved = View(node.withBody(std::move(resolved)));
    store_.countMade();
  }
  handOverHandlers();
  return *record.resolved;
}

View TreeResolver::keepAlike(const View& now, const View& before, ViewId id,
                             std::vector<std::pair<const Node*, const Node*>>& adoptions) {
  const Node& a = now.node();
  const Node& b = before.node();
  if (&a == &b) return before;
  // Made from `before` in this build (by a body's own comparison, or along the paths to what
  // changed): what of it could be taken from `before` is taken already.
  if (auto it = reconciled_.find(&a); it != reconciled_.end() && &it->second.second.node() == &b) return now;
  // What a geometry reader builds is known only once it is placed.
  if (typeid(a) != typeid(b) || a.contentBuilder() || b.contentBuilder()) return now;
  const bool same = a.sameAs(b);
  const ChildViews ours(a), theirs(b);
  // The children each takes: mostly the one in the same place, else the one of its identity.
  std::vector<std::pair<std::size_t, View>> fromNow;     // indices where the result differs from `now`'s
  std::vector<std::pair<std::size_t, View>> fromBefore;  // ... and from `before`'s
  bool inPlace = ours.size() == theirs.size();
  std::optional<std::unordered_map<ViewId, std::size_t>> byIdentity;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (inPlace) {
      if (const std::size_t shared = ours.sharedFrom(theirs, i)) {
        i += shared - 1;
        continue;
      }
    }
    const View& child = ours[i];
    const ViewId childId = child.node().identity(id, a.childSlot(i));
    std::optional<std::size_t> at;
    if (i < theirs.size() && (&theirs[i].node() == &child.node() ||
                              theirs[i].node().identity(id, b.childSlot(i)) == childId)) {
      at = i;
    } else {
      if (!byIdentity) {
        byIdentity.emplace();
        for (std::size_t j = 0; j < theirs.size(); ++j) byIdentity->emplace(theirs[j].node().identity(id, b.childSlot(j)), j);
      }
      // Each view before is taken once, should two views now claim one identity.
      if (auto it = byIdentity->find(childId); it != byIdentity->end()) {
        at = it->second;
        byIdentity->erase(it);
      }
    }
    if (at != i) inPlace = false;
    View kept = at ? keepAlike(child, theirs[*at], childId, adoptions) : child;
    if (&kept.node() != &child.node()) fromNow.emplace_back(i, kept);
    if (!at || *at != i || &kept.node() != &theirs[i].node()) fromBefore.emplace_back(i, std::move(kept));
  }
  if (same && inPlace && fromBefore.empty()) {
    if (a.input()) adoptions.emplace_back(&a, &b);
    return before;
  }
  if (fromNow.empty()) return now;
  if (same && inPlace) {
    // Made from the one before, sharing what it holds, so layout takes its plan and placement
    // for the children that answer as theirs did.
    View made(b.withChildrenReplaced(std::move(fromBefore)));
    store_.countMade();
    if (a.input()) made.node().adoptHandlers(a);
    predecessors_.emplace(&made.node(), before);
    noteReconciled(made, before);
    return made;
  }
  store_.countMade();
  return View(a.withChildrenReplaced(std::move(fromNow)));
}

}  // namespace ui
