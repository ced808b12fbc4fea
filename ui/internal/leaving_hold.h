#pragma once
// What a view that left keeps alive while its removal plays: the nodes it and the views inside it
// were placed from, not the whole tree it left. Placed views point at their nodes without owning
// them; a burst of updates that each replace the rows shown would otherwise keep every update's
// tree, and all the content it was built from, for as long as its rows fade. Internal to the kit.

#include <memory>
#include <vector>

#include "ui/internal/node.h"

namespace ui {

class LeavingViews {
 public:
  // Holds the nodes that `leaving` and the views placed inside it draw from; `tree`, the tree it
  // was placed in, whole where one of them is held by no shared pointer.
  LeavingViews(const RenderNode& leaving, std::shared_ptr<const RenderTree> tree);

  // The nodes held. No layout asks them again: whoever kept answers for them may let those go.
  const std::vector<std::shared_ptr<const Node>>& nodes() const { return nodes_; }

 private:
  std::vector<std::shared_ptr<const Node>> nodes_;
  std::shared_ptr<const RenderTree> tree_;  // none where every node is held in nodes_
};

}  // namespace ui
