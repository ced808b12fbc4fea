#pragma once
// Whether a rebuilt tree lays out exactly as the tree a view host placed last time, so that the
// placed tree can be shown again instead of laid out afresh. Internal to the kit.

#include <unordered_map>

#include "ui/internal/node.h"

namespace ui {

class TreeResolver;

// The views of a placed tree by identity, worked out once, when first asked, for as long as the
// tree is kept.
class PlacedViews {
 public:
  explicit PlacedViews(const RenderNode& root) : root_(root) {}
  // The placed view known as `id`; none when no view or more than one is.
  const RenderNode* at(ViewId id);

 private:
  void add(const RenderNode& n);
  const RenderNode& root_;
  bool indexed_ = false;
  std::unordered_map<ViewId, const RenderNode*> byId_;
};

// Compares `rebuilt` with `laidOut`, the resolved tree placed as `placed`, node by node:
// the same kinds with equal values (Node::sameAs) and the same children. What a geometry reader
// builds is built again for the size it was placed at and compared with what it built then;
// it is built ahead of layout through `resolver`, which keeps it for the layout that follows
// when the trees differ. The caller compares the size, the environment and the fonts.
// When they do, the views laid out take the handlers of the rebuilt ones (a handler is known by
// the place of its view, so a tree with handlers keeps its placed views). Views the two trees
// share are equal without a look inside.
bool laysOutAsBefore(const View& rebuilt, const View& laidOut, PlacedViews& placed, TreeResolver& resolver);

// Whether two resolved trees are equal node by node, with no geometry reader between them other
// than ones they share; when they are, the views of `before` take the handlers of `now`'s.
bool sameViews(const View& now, const View& before);

}  // namespace ui
