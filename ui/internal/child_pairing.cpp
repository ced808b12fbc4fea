#include "ui/internal/child_pairing.h"

#include <unordered_map>

namespace ui {

ChildPairing::ChildPairing(const PlacedChildren& now, const PlacedChildren& before) {
  const std::size_t n = now.size(), m = before.size();
  if (now.sameAs(before)) {
    alike_ = n;
    return;
  }
  while (alike_ < n && alike_ < m && now[alike_].id == before[alike_].id) ++alike_;
  earlier_.assign(n - alike_, kNone);
  later_.assign(m - alike_, kNone);
  if (alike_ == n || alike_ == m) return;
  std::unordered_map<ViewId, std::size_t> rest;
  rest.reserve(m - alike_);
  for (std::size_t j = alike_; j < m; ++j)
    if (!rest.emplace(before[j].id, j).second) ambiguous_ = true;
  for (std::size_t i = alike_; i < n; ++i) {
    const auto it = rest.find(now[i].id);
    if (it == rest.end()) continue;
    std::size_t& paired = later_[it->second - alike_];
    if (paired != kNone) {
      ambiguous_ = true;
      continue;
    }
    paired = i;
    earlier_[i - alike_] = it->second;
  }
}

}  // namespace ui
