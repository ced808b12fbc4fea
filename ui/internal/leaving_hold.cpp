#include "ui/internal/leaving_hold.h"

#include <any>

namespace ui {
namespace {

// Adds the nodes of `n` and of all placed inside it to `out`; false where one is held by no
// shared pointer.
bool collect(const RenderNode& n, std::vector<std::shared_ptr<const Node>>& out) {
  bool allHeld = true;
  if (n.node) {
    if (std::shared_ptr<const Node> held = n.node->weak_from_this().lock()) {
      out.push_back(std::move(held));
    } else {
      allHeld = false;
    }
  }
  // A view may place views of its own beside its children, and keep them with what it worked out
  // (a mask).
  if (const auto* beside = std::any_cast<RenderNode>(&n.data)) allHeld = collect(*beside, out) && allHeld;
  for (const RenderNode& c : n.children) allHeld = collect(c, out) && allHeld;
  return allHeld;
}

}  // namespace

LeavingViews::LeavingViews(const RenderNode& leaving, std::shared_ptr<const RenderTree> tree) {
  if (!collect(leaving, nodes_)) tree_ = std::move(tree);
  nodes_.shrink_to_fit();
}

}  // namespace ui
