#pragma once
// The children of a placed view paired with those it had in the tree placed before, by identity,
// so that two trees are walked side by side and a walk costs the branches placed anew rather than
// an index of both trees. Internal to the kit.

#include <cstddef>
#include <vector>

#include "ui/internal/node.h"

namespace ui {

class ChildPairing {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Children in the same places with the same identities pair without a look up: a rebuild
  // mostly keeps the order of what it keeps.
  ChildPairing(const PlacedChildren& now, const PlacedChildren& before);

  // An identity that two children of either list share: which of them pairs with which cannot
  // be told.
  bool ambiguous() const { return ambiguous_; }
  // The child of the earlier list paired with child `i` of the new one; kNone for a child that
  // came.
  std::size_t beforeOf(std::size_t i) const { return i < alike_ ? i : earlier_[i - alike_]; }
  // The child of the new list paired with child `j` of the earlier one; kNone for one that left.
  std::size_t nowOf(std::size_t j) const { return j < alike_ ? j : later_[j - alike_]; }

 private:
  std::size_t alike_ = 0;  // children paired by place, from the first
  std::vector<std::size_t> earlier_, later_;
  bool ambiguous_ = false;
};

}  // namespace ui
