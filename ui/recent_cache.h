#pragma once
// Values worked out for one frame or layout that the next one is likely to ask for again: what
// was used in the current or the previous round is kept, anything older is dropped, so the
// cache holds no more than two rounds' worth. Internal to the kit.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace ui {

template <class Value>
class RecentCache {
 public:
  // The value under `key`, kept for the next round as well; null when there is none.
  Value* find(const std::string& key) {
    if (auto it = current_.find(key); it != current_.end()) return &it->second;
    auto old = previous_.find(key);
    if (old == previous_.end()) return nullptr;
    auto moved = current_.emplace(key, std::move(old->second)).first;
    previous_.erase(old);
    return &moved->second;
  }
  Value& store(const std::string& key, Value value) { return current_[key] = std::move(value); }
  // Values kept, of this round and the one before.
  std::size_t size() const { return current_.size() + previous_.size(); }
  // Ends a round: what it did not use goes at the end of the next one.
  void endRound() {
    previous_ = std::move(current_);
    current_.clear();
  }

 private:
  std::unordered_map<std::string, Value> current_, previous_;
};

}  // namespace ui
