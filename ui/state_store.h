#pragma once
// The view host's memory of its components, keyed by identity, and the pass that turns a
// tree's components into what they show before layout. Internal to the kit.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/component.h"
#include "ui/node.h"

namespace ui {

namespace detail {

struct ComponentRecord {
  struct Task {
    std::string key;
    std::shared_ptr<bool> cancelled;
  };

  ViewId id = 0;
  std::map<std::string, std::any> states;
  std::map<std::string, std::any> watched;
  std::function<void()> onDisappear;
  std::vector<Task> tasks;
  std::size_t taskCursor = 0;
  std::vector<Subscription> subscriptions;
  std::vector<std::function<void()>> afterBuild;  // run once the rebuild is laid out
  bool appeared = false;
  bool seen = false;
  std::optional<platform::MonoTime> rebuildDue;

  void cancelTasksFrom(std::size_t index);
};

}  // namespace detail

class StateStore {
 public:
  explicit StateStore(std::weak_ptr<detail::Invalidator> host = {}) : host_(std::move(host)) {}
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;
  ~StateStore();

  const std::weak_ptr<detail::Invalidator>& host() const { return host_; }
  void beginBuild();
  // The record of the component `id`, kept from earlier builds, readied for this one.
  detail::ComponentRecord& enter(ViewId id);
  // Forgets the components this build did not place and returns what is to run now that the
  // build is laid out, in the order the components were built: their appear, change and task
  // handlers, then the disappear handlers of those that left.
  std::vector<std::function<void()>> endBuild();
  bool contains(ViewId id) const { return records_.contains(id); }

 private:
  std::weak_ptr<detail::Invalidator> host_;
  std::unordered_map<ViewId, std::unique_ptr<detail::ComponentRecord>> records_;
  std::vector<ViewId> order_;
};

// Resolves a tree's components with a store, before layout and, for what geometry readers
// build, during it.
class TreeResolver final : public Resolver {
 public:
  explicit TreeResolver(StateStore& store) : store_(store) {}
  View resolve(const View& view, ViewId id, const Environment& env) override;
  // Content is built once per build: what was built ahead for `id` at `size` is handed over.
  View build(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env) override;
  // Builds content before layout (to compare it with the last build's) and keeps it for the
  // placement that asks for it, so that its components are not built twice.
  View buildAhead(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env);

 private:
  StateStore& store_;
  std::unordered_map<ViewId, std::pair<Size, View>> ahead_;
};

}  // namespace ui
