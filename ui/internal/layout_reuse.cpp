#include "ui/internal/layout_reuse.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "ui/internal/state_store.h"

namespace ui {
namespace {

// Handlers that rebuilt views hold, to hand to the equal views laid out once the whole
// comparison holds.
class Adoptions {
 public:
  void note(const Node& now, const Node& before) {
    if (now.input()) pairs_.push_back({&now, &before});
  }
  void apply() const {
    for (auto [now, before] : pairs_) before->adoptHandlers(*now);
  }

 private:
  std::vector<std::pair<const Node*, const Node*>> pairs_;
};

bool sameNodes(const View& now, const View& before, Adoptions& adoptions) {
  const Node& a = now.node();
  const Node& b = before.node();
  if (&a == &b) return true;
  if (typeid(a) != typeid(b) || !a.sameAs(b) || a.contentBuilder()) return false;
  adoptions.note(a, b);
  const ChildViews ours(a), theirs(b);
  if (ours.size() != theirs.size()) return false;
  for (std::size_t i = 0; i < ours.size();) {
    if (const std::size_t shared = ours.sharedFrom(theirs, i)) {
      i += shared;
      continue;
    }
    if (!sameNodes(ours[i], theirs[i], adoptions)) return false;
    ++i;
  }
  return true;
}

class Comparison {
 public:
  Comparison(PlacedViews& placed, TreeResolver& resolver) : placed_(placed), resolver_(resolver) {}

  bool run(const View& rebuilt, const View& laidOut) {
    std::vector<Reader> readers;
    if (!same(rebuilt, laidOut, kRootId, readers)) return false;
    // What geometry readers build is built only once all around them is known to be equal, so
    // each is built for the size it is placed at in the layout that follows if it is not.
    while (!readers.empty()) {
      std::vector<Reader> inner;
      for (const Reader& r : readers) {
        const RenderNode* at = placed_.at(r.id);
        if (!at || at->node != r.before || at->built.size() != 1) return false;
        const View content = resolver_.buildAhead(*r.now->contentBuilder(), at->frame.size(), r.id, *at->env);
        if (!same(content, at->built.front(), content.node().identity(r.id, 0), inner)) return false;
      }
      readers = std::move(inner);
    }
    adoptions_.apply();
    return true;
  }

 private:
  struct Reader {
    const Node* now;
    const Node* before;
    ViewId id;
  };

  bool same(const View& now, const View& before, ViewId id, std::vector<Reader>& readers) {
    const Node& a = now.node();
    const Node& b = before.node();
    // A shared view builds what it built: its readers were built again with what holds them,
    // or hold components built during the layout kept.
    if (&a == &b) return true;
    if (typeid(a) != typeid(b) || !a.sameAs(b)) return false;
    if (a.contentBuilder()) {
      readers.push_back({&a, &b, id});
      return true;
    }
    adoptions_.note(a, b);
    const ChildViews ours(a), theirs(b);
    if (ours.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      // A shared child is equal without its identity worked out, and so is a shared chunk of
      // them without a look at each: a long list costs its changes.
      if (const std::size_t shared = ours.sharedFrom(theirs, i)) {
        i += shared - 1;
        continue;
      }
      if (&ours[i].node() == &theirs[i].node()) continue;
      if (!same(ours[i], theirs[i], ours[i].node().identity(id, a.childSlot(i)), readers)) return false;
    }
    return true;
  }

  PlacedViews& placed_;
  TreeResolver& resolver_;
  Adoptions adoptions_;
};

}  // namespace

const RenderNode* PlacedViews::at(ViewId id) {
  if (!indexed_) {
    indexed_ = true;
    add(root_);
  }
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void PlacedViews::add(const RenderNode& n) {
  auto [it, fresh] = byId_.emplace(n.id, &n);
  if (!fresh) it->second = nullptr;
  for (const auto& c : n.children) add(c);
}

bool sameViews(const View& now, const View& before) {
  Adoptions adoptions;
  if (!sameNodes(now, before, adoptions)) return false;
  adoptions.apply();
  return true;
}

bool laysOutAsBefore(const View& rebuilt, const View& laidOut, PlacedViews& placed, TreeResolver& resolver) {
  return Comparison(placed, resolver).run(rebuilt, laidOut);
}

}  // namespace ui
