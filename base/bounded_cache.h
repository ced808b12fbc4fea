#pragma once
// A cache of values worked out from texts that come from outside (a logo's SVG, a photo's
// Base64), held to a number of entries and of bytes: a host that sends a new text with every
// update makes the least recently used values go, not the process grow. The key's own bytes
// count, as a long text kept as a key costs what it is.
//
// Not locked: whoever holds one keeps it on one thread or locks around it.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace base {

template <class Value>
class BoundedCache {
 public:
  struct Limits {
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };

  explicit BoundedCache(Limits limits) : limits_(limits) {}
  BoundedCache(const BoundedCache&) = delete;
  BoundedCache& operator=(const BoundedCache&) = delete;
  // The entries stay where they are, and the views of their keys with them.
  BoundedCache(BoundedCache&&) = default;
  BoundedCache& operator=(BoundedCache&&) = default;

  // The value under `key`, now the most recently used; null when there is none.
  Value* find(std::string_view key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  // Keeps `value` under `key` as the most recently used, `bytes` being what it holds besides its
  // key; the least recently used go until the cache is within its limits again. The newest entry
  // always stays, so what was just stored can be used.
  Value& store(std::string key, Value value, std::size_t bytes) {
    if (const auto it = index_.find(key); it != index_.end()) {
      bytes_ -= it->second->bytes;
      order_.erase(it->second);
      index_.erase(it);
    }
    const std::size_t cost = key.size() + bytes;
    order_.push_front(Entry{std::move(key), std::move(value), cost});
    index_.emplace(std::string_view(order_.front().key), order_.begin());
    bytes_ += cost;
    while (order_.size() > 1 && (order_.size() > limits_.entries || bytes_ > limits_.bytes)) {
      const Entry& last = order_.back();
      bytes_ -= last.bytes;
      index_.erase(std::string_view(last.key));
      order_.pop_back();
    }
    return order_.front().value;
  }

  void clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }

  std::size_t size() const { return order_.size(); }
  // Bytes held, keys included.
  std::size_t bytes() const { return bytes_; }
  const Limits& limits() const { return limits_; }

 private:
  struct Entry {
    std::string key;
    Value value;
    std::size_t bytes;
  };
  using Order = std::list<Entry>;

  Limits limits_;
  Order order_;  // most recently used first
  std::unordered_map<std::string_view, typename Order::iterator> index_;  // views of the entries' keys
  std::size_t bytes_ = 0;
};

}  // namespace base
