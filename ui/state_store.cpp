#include "ui/state_store.h"

#include <optional>
#include <span>

#include "ui/component_node.h"
#include "ui/layout_reuse.h"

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
  return !it->second->builtDuringLayout;
}

void StateStore::markAllDirty() {
  for (auto& [id, record] : records_) record->dirty = true;
}

void StateStore::beginBuild() {
  order_.clear();
  dirtyBelow_.clear();
  for (auto& [id, record] : records_) {
    record->seen = false;
    if (!record->dirty) continue;
    for (auto up = record->parent; up && dirtyBelow_.insert(*up).second;) {
      auto parent = records_.find(*up);
      up = parent == records_.end() ? std::nullopt : parent->second->parent;
    }
  }
}

detail::ComponentRecord& StateStore::record(ViewId id) {
  auto& slot = records_[id];
  if (!slot) {
    slot = std::make_unique<detail::ComponentRecord>();
    slot->id = id;
  }
  return *slot;
}

detail::ComponentRecord& StateStore::enter(ViewId id) {
  detail::ComponentRecord& record = this->record(id);
  // A view placed twice under one identity is built twice; its state is shared.
  if (record.seen) {
    record.placedTwice = true;
  } else {
    record.seen = true;
    record.taskCursor = 0;
    record.subscriptions.clear();
    order_.push_back(id);
  }
  record.dirty = false;
  return record;
}

void StateStore::keep(detail::ComponentRecord& record, bool withInner) {
  if (record.seen) return;
  record.seen = true;
  order_.push_back(record.id);
  if (!withInner) return;
  for (ViewId inner : record.inner) {
    if (auto it = records_.find(inner); it != records_.end()) keep(*it->second, true);
  }
}

void StateStore::keepBuiltDuringLayout() {
  for (auto& [id, record] : records_) {
    if (record->builtDuringLayout && !record->seen) keep(*record, true);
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
  for (auto it = records_.begin(); it != records_.end();) {
    if (it->second->seen) {
      ++it;
      continue;
    }
    it->second->cancelTasksFrom(0);
    if (it->second->onDisappear) work.push_back(std::move(it->second->onDisappear));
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
  std::vector<detail::ComponentRecord*> enclosing = std::exchange(enclosing_, {});
  ++duringLayout_;
  View resolved = resolve(built, built.node().identity(id, 0), env);
  --duringLayout_;
  enclosing_ = std::move(enclosing);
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

View TreeResolver::resolveAgainst(const View& view, ViewId id, const Environment& env, const View* before) {
  const Node& node = view.node();
  if (const auto* c = dynamic_cast<const ComponentNode*>(&node)) return resolveComponent(view, *c, id, env);
  const ChildViews held(node);
  const std::span<const View> children = held.views();
  if (children.empty()) return view;
  const Environment* inner = &env;
  Environment changed;
  if (node.altersEnvironment()) {
    changed = env;
    node.changeEnvironment(changed);
    inner = &changed;
  }
  std::optional<ChildViews> earlier;
  if (before) earlier.emplace(before->node());
  const bool matched = earlier && earlier->views().size() == children.size();
  bool asBefore = matched;
  // Copied only once a child resolves to another view.
  std::optional<std::vector<View>> resolvedChildren;
  for (std::size_t i = 0; i < children.size(); ++i) {
    View resolved = resolveAgainst(children[i], children[i].node().identity(id, node.childSlot(i)), *inner,
                                   matched ? &earlier->views()[i] : nullptr);
    if (asBefore && &resolved.node() != &earlier->views()[i].node()) asBefore = false;
    if (&resolved.node() != &children[i].node()) {
      if (!resolvedChildren) resolvedChildren.emplace(children.begin(), children.end());
      (*resolvedChildren)[i] = std::move(resolved);
    }
  }
  if (asBefore) return *before;
  if (!resolvedChildren) return view;
  View remade(node.withChildren(std::move(*resolvedChildren)));
  if (matched) predecessors_.emplace(&remade.node(), *before);
  return remade;
}

const Node* TreeResolver::predecessor(const Node& node) const {
  auto it = predecessors_.find(&node);
  return it == predecessors_.end() ? nullptr : &it->second.node();
}

View TreeResolver::resolveComponent(const View& view, const ComponentNode& node, ViewId id, const Environment& env) {
  detail::ComponentRecord* outer = enclosing_.empty() ? nullptr : enclosing_.back();
  if (outer) outer->inner.push_back(id);
  detail::ComponentRecord& record = store_.record(id);
  record.parent = outer ? std::optional(outer->id) : std::nullopt;
  record.builtDuringLayout = duringLayout_ > 0;
  const auto builtOf = [](const View& resolved) -> const View& {
    return static_cast<const ComponentNode&>(resolved.node()).child();
  };
  const bool unchanged = reuse_ && !record.seen && !record.placedTwice && !record.dirty &&
                         record.resolved && &record.input->node() == &node && record.env &&
                         *record.env == env;
  if (unchanged && !store_.dirtyBelow(id)) {
    store_.keep(record, true);
    return *record.resolved;
  }
  enclosing_.push_back(&record);
  record.inner.clear();
  if (unchanged) {
    // Its own body stands; only components below it are built again.
    store_.keep(record, false);
    View resolved = resolveAgainst(*record.body, record.body->node().identity(id, 0), env, &builtOf(*record.resolved));
    enclosing_.pop_back();
    if (&resolved.node() != &builtOf(*record.resolved).node()) record.resolved = View(node.withBody(std::move(resolved)));
    return *record.resolved;
  }
  store_.enter(id);
  View body;
  {
    Component context(record, env, store_.host());
    body = node.body()(context);
  }
  View resolved = resolve(body, body.node().identity(id, 0), env);
  enclosing_.pop_back();
  record.input = view;
  record.env = env;
  record.body = std::move(body);
  // Built equal to last time, it answers the views placed last time, taking the handlers of
  // the new build.
  if (!(reuse_ && record.resolved && sameViews(resolved, builtOf(*record.resolved)))) {
    record.resolved = View(node.withBody(std::move(resolved)));
  }
  return *record.resolved;
}

}  // namespace ui
