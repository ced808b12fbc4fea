#pragma once
// Values worked out for one frame or layout that the next one is likely to ask for again: what
// was used in the current or the previous round is kept, anything older is dropped, so the
// cache holds no more than two rounds' worth. Internal to the kit.
//
// Each value stays where it was stored, stamped with the last round that used it: a value used
// round after round is neither moved nor its key copied again, so a frame or layout that asks for
// what it asked for before allocates and frees nothing here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace ui {

template <class Value>
class RecentCache {
 public:
  // The value under `key`, kept for the next round as well; null when there is none.
  Value* find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.used = round_;
    return &it->second.value;
  }
  Value& store(const std::string& key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return entries_.emplace(key, Entry{std::move(value), round_}).first->second.value;
    it->second.value = std::move(value);
    it->second.used = round_;
    return it->second.value;
  }
  // Values kept, of this round and the one before.
  std::size_t size() const { return entries_.size(); }
  // Ends a round: what it did not use goes now, and what it used stays for the next round to find.
  void endRound() {
    std::erase_if(entries_, [this](const auto& entry) { return entry.second.used != round_; });
    ++round_;
  }

 private:
  struct Entry {
    Value value;
    std::uint64_t used;  // the last round that used it
  };
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t round_ = 0;
};

}  // namespace ui
