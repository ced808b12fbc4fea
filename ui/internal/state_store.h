#pragma once
// The view host's memory of its components, keyed by identity, and the pass that turns a
// tree's components into what they show before layout. Internal to the kit.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/component.h"
#include "ui/internal/node.h"

namespace ui {

class ComponentNode;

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
  std::uint64_t seenIn = 0;  // the last build that placed it
  std::uint64_t aliveIn = 0;  // the last build after which it was found placed
  std::optional<platform::MonoTime> rebuildDue;

  // What the last build of this component was made from and made: the component view as its
  // parent built it, the environment it was built in, what its body built, and that resolved.
  // A component built from the same view (or one with equal inputs) in an equal environment,
  // with no state of its own changed since, answers what it resolved to last time without
  // running its body.
  std::optional<View> input;
  std::optional<Environment> env;
  std::optional<View> body;
  std::optional<View> resolved;
  std::vector<ViewId> inner;          // the components its body's views hold, outside other components
  std::optional<ViewId> parent;       // the component whose body holds it
  // Where it sits in its parent's body: the child index taken at each view down from the body's
  // root, so that a change below a body that stands is found without looking at its siblings.
  std::vector<std::uint32_t> path;
  bool dirty = true;                  // its state or an observable it reads changed
  bool builtDuringLayout = false;     // what a geometry reader built: resolved only while laid out
  bool placedTwice = false;           // built twice in one build: never answered from memory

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
  // Marks the component `id` to be built again; false when the mark alone cannot bring that
  // about (the component is built by a geometry reader while the tree is laid out), so that
  // every component is to be built again and the tree laid out afresh.
  bool markDirty(ViewId id);
  void markAllDirty();
  void beginBuild();
  // The record of the component `id`, kept from earlier builds, readied for its body to run.
  detail::ComponentRecord& enter(ViewId id);
  // The record of `id` as it is, without readying it for its body.
  detail::ComponentRecord& record(ViewId id);
  detail::ComponentRecord* find(ViewId id);
  // Keeps the component for this build without running its body: its handlers, tasks and
  // subscriptions stay as its last run left them, and so do those of the components its body
  // holds, which are not visited.
  void keep(detail::ComponentRecord& record);
  bool placedInThisBuild(const detail::ComponentRecord& record) const { return record.seenIn == build_; }
  // The components of the body of `id` that are to be built again in this build, or hold one
  // that is; none when nothing below `id` is.
  const std::vector<ViewId>* dirtyBelow(ViewId id) const {
    auto it = dirtyBelow_.find(id);
    return it == dirtyBelow_.end() ? nullptr : &it->second;
  }
  // Some component may have left in this build: a body placed other components than it did
  // before, or a geometry reader built some. Only then are the records looked through.
  void mayHaveRemoved() { sweep_ = true; }
  // Laid out afresh, a tree whose geometry readers built components may no longer place them:
  // only then are the records looked through for this reason.
  void layoutMayHaveRemoved() {
    if (builtDuringLayout_ > 0) sweep_ = true;
  }
  // Whether the component `record` was built by a geometry reader while the tree was laid out.
  void setBuiltDuringLayout(detail::ComponentRecord& record, bool during) {
    if (record.builtDuringLayout != during) builtDuringLayout_ += during ? 1 : -1;
    record.builtDuringLayout = during;
  }
  // Keeps, as the layout kept, the components that geometry readers built in it.
  void keepBuiltDuringLayout() { keepLayoutBuilt_ = true; }
  // Forgets the components this build did not place and returns what is to run now that the
  // build is laid out, in the order the components were built: their appear, change and task
  // handlers, then the disappear handlers of those that left.
  std::vector<std::function<void()>> endBuild();
  bool contains(ViewId id) const { return records_.contains(id); }
  // What this build has looked at so far: components met, and bodies run.
  void countVisit() { ++visited_; }
  int componentsVisited() const { return visited_; }
  // What this build has made so far: views made around what bodies built, or from the views
  // placed before.
  void countMade() { ++made_; }
  int viewsMade() const { return made_; }
  int bodiesRun() const { return static_cast<int>(order_.size()) - kept_; }

 private:
  // Marks the components placed after this build: placed in it, kept by the layout, or held by a
  // body that stands and a parent that is.
  void markAlive();
  std::vector<detail::ComponentRecord*> reached_;  // markAlive's worklist, reused

  std::weak_ptr<detail::Invalidator> host_;
  std::unordered_map<ViewId, std::unique_ptr<detail::ComponentRecord>> records_;
  std::vector<ViewId> order_;
  // Components marked since the last build, and for each component above one of them the
  // components of its body through which they are reached.
  std::vector<ViewId> marked_;
  std::unordered_map<ViewId, std::vector<ViewId>> dirtyBelow_;
  std::uint64_t build_ = 0;
  bool allDirty_ = false;
  bool sweep_ = false;
  bool keepLayoutBuilt_ = false;
  // How many records are of components built during a layout.
  std::ptrdiff_t builtDuringLayout_ = 0;
  int visited_ = 0;
  int made_ = 0;
  int kept_ = 0;
};

// Resolves a tree's components with a store, before layout and, for what geometry readers
// build, during it.
class TreeResolver final : public Resolver {
 public:
  // With `reuse`, a component whose view, environment and state are those of its last build
  // answers what it resolved to then (the same nodes, so layout recognises them), and a body
  // that builds views equal to its last build's answers the views built then.
  explicit TreeResolver(StateStore& store, bool reuse = false) : store_(store), reuse_(reuse) {}
  View resolve(const View& view, ViewId id, const Environment& env) override;
  // Content is built once per build: what was built ahead for `id` at `size` is handed over.
  View build(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env) override;
  // Builds content before layout (to compare it with the last build's) and keeps it for the
  // placement that asks for it, so that its components are not built twice.
  View buildAhead(const std::function<View(Size)>& content, Size size, ViewId id, const Environment& env) override;
  const Node* predecessor(const Node& node) const override;

 private:
  // `before`, when given, is what `view` resolved to last time: a node whose children resolve to
  // the same views as then answers that again.
  // `beforeInput`, when given, is the view the last build held where `view` stands, which
  // `before` was resolved from: `before` then stands for `view` only where `view` is that very
  // view.
  // `known` is false where `view` is not known by the identity the view before it was known by:
  // then it does not stand for that view, however alike.
  View resolveAgainst(const View& view, ViewId id, const Environment& env, const View* before,
                      const View* beforeInput = nullptr, bool known = true);
  View resolveComponent(const View& view, const ComponentNode& node, ViewId id, const Environment& env);
  // What the body of `record`, which stands, resolves to when only the components `targets`
  // below it are built again: only the views on the paths down to them are made again, from
  // `before`, what the body resolved to last time. None when a path no longer leads where it
  // led, and the whole body is to be walked.
  std::optional<View> resolveAlongPaths(detail::ComponentRecord& record, const View& before,
                                        const std::vector<ViewId>& targets);
  // `now`, a body built again, with every view equal to the one `before` (what the body resolved
  // to last time) holds under the same identity taken from `before`, and a view with some
  // children so taken made from the one before it: a body that changes a few of many views
  // answers the others as placed last time, so layout places and measures again only what
  // changed. The views taken take the handlers of the rebuilt ones, noted in `adoptions` to be
  // handed over once the walk is done.
  View keepAlike(const View& now, const View& before, ViewId id,
                 std::vector<std::pair<const Node*, const Node*>>& adoptions);
  struct Target {
    detail::ComponentRecord* record;
  };
  std::optional<View> walkPaths(const View& before, std::size_t depth, std::span<const Target> targets);

  // The component whose body is being resolved, where its views start in `path_`, and whether
  // the components met are its body's own (false while only paths to changes are walked).
  struct Enclosing {
    detail::ComponentRecord* record;
    std::size_t pathStart;
    bool collects;
    // While its body is walked against the one it built last time: the components that body
    // held, in the order they were met, and the first not yet passed; and whether the body sees
    // the environment its last build saw, with how many views above the one met change it anew.
    const std::vector<ViewId>* innerBefore = nullptr;
    std::size_t nextBefore = 0;
    bool envAsBefore = false;
    int envChanges = 0;
  };
  // Whether the view at the current path, the very view the last build held there and resolved
  // to what it resolves to now, holds no component to build again: its components, which its
  // body's walk then does not meet, are kept for this build as they were placed.
  bool keepsUnvisited();
  // Rebuilt views found equal to views placed last time, whose handlers those take once the
  // body that built them is resolved.
  std::vector<std::pair<const Node*, const Node*>> adoptions_;
  void handOverHandlers();
  // Whether `now`, built anew, is placed, drawn and answers as `before` (the view the last build
  // held in its place), given the same children: then `before` stands for it, and takes its
  // handlers.
  bool takesPlaceOf(const Node& now, const Node& before);
  // The same without taking the handlers: the types and values compared alone.
  static bool alike(const Node& now, const Node& before);
  std::vector<detail::ComponentRecord*> held_;  // the components keepsUnvisited keeps, reused

  StateStore& store_;
  bool reuse_;
  int duringLayout_ = 0;
  std::vector<Enclosing> enclosing_;
  std::vector<std::uint32_t> path_;
  std::unordered_map<ViewId, std::pair<Size, View>> ahead_;
  // Nodes made again from the ones resolved last time, with what they were made from.
  std::unordered_map<const Node*, View> predecessors_;
  // Views of this build already compared with the view of the last build they were made from
  // (both held, so no other node takes their place in memory): an ancestor's body that compares
  // its views with its last build's takes them as they are, without comparing them again.
  std::unordered_map<const Node*, std::pair<View, View>> reconciled_;
  void noteReconciled(const View& made, const View& from);
};

}  // namespace ui
