#include "ui/component.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/runloop.h"
#include "ui/internal/component_node.h"
#include "ui/internal/state_store.h"

namespace ui {
namespace {

class IdentityNode final : public CopyableWrapper<IdentityNode> {
 public:
  IdentityNode(View child, std::string key)
      : CopyableWrapper(std::move(child)), key_(std::move(key)), keyHash_(detail::hashText(key_)) {}
  const char* kind() const override { return "id"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const IdentityNode&>(other);
    return keyHash_ == o.keyHash_ && key_ == o.key_;
  }
  // Asked at every rebuild, by the resolver and by the comparison with the last build, for each
  // of a list's rows: the key is hashed once, when the view is made.
  ViewId identity(ViewId parent, std::size_t) const override { return keyedIdFromHash(parent, keyHash_); }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["key"] = key_; }

 private:
  std::string key_;
  std::uint64_t keyHash_;
};

}  // namespace

void detail::slotTypeMismatch(const char* what, const std::string& name, const std::type_info& held,
                              const std::type_info& asked) {
  std::fprintf(stderr, "ui: the %s \"%s\" holds a %s but was asked for as a %s\n", what, name.c_str(), held.name(),
               asked.name());
#ifndef NDEBUG
  std::abort();
#endif
}

ViewId Component::id() const { return record_.id; }

std::any& Component::stateSlot(const std::string& name) { return record_.states[name]; }
std::any& Component::watchSlot(const std::string& name) { return record_.watched[name]; }
void Component::after(std::function<void()> work) { record_.afterBuild.push_back(std::move(work)); }

void Component::onAppear(std::function<void()> handler) {
  if (!record_.appeared) after(std::move(handler));
}

void Component::onDisappear(std::function<void()> handler) { record_.onDisappear = std::move(handler); }

void Component::task(const std::string& key, std::function<void(TaskToken)> start) {
  const std::size_t index = record_.taskCursor++;
  auto& tasks = record_.tasks;
  if (index < tasks.size() && tasks[index].key == key) return;
  if (index < tasks.size()) *tasks[index].cancelled = true;
  auto cancelled = std::make_shared<bool>(false);
  if (index < tasks.size()) tasks[index] = {key, cancelled};
  else tasks.push_back({key, cancelled});
  after([start = std::move(start), token = TaskToken(cancelled)] {
    if (!token.cancelled()) start(token);
  });
}

void Component::observe(const Observable& observable) {
  record_.subscriptions.push_back(observable.subscribeChanges([host = host_, id = record_.id](const Transaction& t) {
    if (auto h = host.lock()) h->invalidate(t, id);
  }));
}

void Component::rebuildAt(platform::MonoTime due) {
  const platform::MonoTime now = platform::monotonicNow();
  if (record_.rebuildDue && *record_.rebuildDue > now && *record_.rebuildDue <= due) return;
  record_.rebuildDue = due;
  platform::mainQueue().asyncAfter(std::max(platform::Duration::zero(), due - now), [host = host_, id = record_.id] {
    if (auto h = host.lock()) h->invalidate({}, id);
  });
}

View timeline(platform::Duration period, std::function<View(platform::WallTime)> content) {
  return component("timeline", [period, content = std::move(content)](Component& c) {
    const platform::MonoTime now = platform::monotonicNow();
    const platform::MonoTime start = *c.state("start", now);
    if (period > platform::Duration::zero()) c.rebuildAt(start + ((now - start) / period + 1) * period);
    return content(platform::wallNow());
  });
}

View component(std::string kind, std::function<View(Component&)> body) {
  return View(std::make_shared<ComponentNode>(std::move(kind),
                                              std::make_shared<const ComponentNode::Body>(std::move(body))));
}

View detail::component(std::string kind, std::shared_ptr<const ComponentInputs> inputs,
                       std::function<View(Component&)> body) {
  return View(std::make_shared<ComponentNode>(
      std::move(kind), std::make_shared<const ComponentNode::Body>(std::move(body)), std::move(inputs)));
}

View View::id(std::string key) const { return View(std::make_shared<IdentityNode>(*this, std::move(key))); }

}  // namespace ui
