#include "ui/layout_reuse.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "ui/state_store.h"

namespace ui {
namespace {

class Comparison {
 public:
  Comparison(const RenderNode& placed, TreeResolver& resolver) : placed_(placed), resolver_(resolver) {}

  bool run(const View& rebuilt, const View& laidOut) {
    std::vector<Reader> readers;
    if (!same(rebuilt, laidOut, kRootId, readers)) return false;
    // What geometry readers build is built only once all around them is known to be equal, so
    // each is built for the size it is placed at in the layout that follows if it is not.
    while (!readers.empty()) {
      std::vector<Reader> inner;
      for (const Reader& r : readers) {
        const RenderNode* at = placedAt(r.id);
        if (!at || at->node != r.before || at->built.size() != 1) return false;
        const View content = resolver_.buildAhead(*r.now->contentBuilder(), at->frame.size(), r.id, *at->env);
        if (!same(content, at->built.front(), content.node().identity(r.id, 0), inner)) return false;
      }
      readers = std::move(inner);
    }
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
    if (typeid(a) != typeid(b) || !a.sameAs(b)) return false;
    if (a.contentBuilder()) {
      readers.push_back({&a, &b, id});
      return true;
    }
    const std::vector<View> ours = a.children();
    const std::vector<View> theirs = b.children();
    if (ours.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (!same(ours[i], theirs[i], ours[i].node().identity(id, a.childSlot(i)), readers)) return false;
    }
    return true;
  }

  // The placed view known as `id`; none when no view or more than one is.
  const RenderNode* placedAt(ViewId id) {
    if (!indexed_) {
      indexed_ = true;
      index(placed_);
    }
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  void index(const RenderNode& n) {
    auto [it, fresh] = byId_.emplace(n.id, &n);
    if (!fresh) it->second = nullptr;
    for (const auto& c : n.children) index(c);
  }

  const RenderNode& placed_;
  TreeResolver& resolver_;
  bool indexed_ = false;
  std::unordered_map<ViewId, const RenderNode*> byId_;
};

}  // namespace

bool laysOutAsBefore(const View& rebuilt, const View& laidOut, const RenderNode& placed, TreeResolver& resolver) {
  return Comparison(placed, resolver).run(rebuilt, laidOut);
}

}  // namespace ui
