#include "ui/state_store.h"

#include <optional>
#include <span>

#include "ui/component_node.h"

namespace ui {

void detail::ComponentRecord::cancelTasksFrom(std::size_t index) {
  for (std::size_t i = index; i < tasks.size(); ++i) *tasks[i].cancelled = true;
  if (index < tasks.size()) tasks.resize(index);
}

StateStore::~StateStore() {
  for (auto& [id, record] : records_) record->cancelTasksFrom(0);
}

void StateStore::beginBuild() {
  order_.clear();
  for (auto& [id, record] : records_) record->seen = false;
}

detail::ComponentRecord& StateStore::enter(ViewId id) {
  auto& slot = records_[id];
  if (!slot) {
    slot = std::make_unique<detail::ComponentRecord>();
    slot->id = id;
  }
  detail::ComponentRecord& record = *slot;
  // A view placed twice under one identity is built twice; its state is shared.
  if (!record.seen) {
    record.seen = true;
    record.taskCursor = 0;
    record.subscriptions.clear();
    order_.push_back(id);
  }
  return record;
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
  return resolve(built, built.node().identity(id, 0), env);
}

View TreeResolver::buildAhead(const std::function<View(Size)>& content, Size size, ViewId id,
                              const Environment& env) {
  View built = build(content, size, id, env);
  ahead_.insert_or_assign(id, std::make_pair(size, built));
  return built;
}

View TreeResolver::resolve(const View& view, ViewId id, const Environment& env) {
  const Node& node = view.node();
  if (const auto* c = dynamic_cast<const ComponentNode*>(&node)) {
    detail::ComponentRecord& record = store_.enter(id);
    View body;
    {
      Component context(record, env, store_.host());
      body = c->body()(context);
    }
    return View(c->withBody(resolve(body, body.node().identity(id, 0), env)));
  }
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
  // Copied only once a child resolves to another view.
  std::optional<std::vector<View>> resolvedChildren;
  for (std::size_t i = 0; i < children.size(); ++i) {
    View resolved = resolve(children[i], children[i].node().identity(id, node.childSlot(i)), *inner);
    if (&resolved.node() != &children[i].node()) {
      if (!resolvedChildren) resolvedChildren.emplace(children.begin(), children.end());
      (*resolvedChildren)[i] = std::move(resolved);
    }
  }
  return resolvedChildren ? View(node.withChildren(std::move(*resolvedChildren))) : view;
}

}  // namespace ui
