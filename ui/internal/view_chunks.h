#pragma once
// A long list held in chunks of sixteen, each shared on its own, for a stack's child views and a
// placed view's children alike. A copy shares the chunks; a list changed in a few places holds
// those few beside the chunks it shares with the one it was made from (patches), copying neither
// a chunk nor the chunk pointers; past a few, the chunks they fall in are copied, once each, and
// the others stay shared. Two lists that share a chunk are known to hold the same items there
// without looking at them one by one. What a user keeps of what it worked out from the items (a
// memo of the whole list and one of each chunk) is forgotten as they change. Internal to the kit.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/view.h"

namespace ui {

// What a list keeps of its items by default: nothing.
struct NoChunkMemo {};

// `Traits` says whether two items are the very same (`same`), and what is kept of the whole list
// (`ListMemo`, also of a list as patched) and of each chunk (`ChunkMemo`); a default-made memo
// knows nothing.
template <class T, class Traits>
class ChunkedList {
 public:
  // A change copies the chunk it falls in and each chunk pointer: for lists of a few hundred,
  // sixteen touches the fewest.
  static constexpr std::size_t kChunkSize = 16;
  // The most items held beside the chunks before the chunks they fall in are copied: each read
  // of an item looks through them.
  static constexpr std::size_t kMostPatches = 8;
  using Chunk = std::vector<T>;
  using Replaced = std::vector<std::pair<std::size_t, T>>;
  using ReplacedViews = Replaced;  // as a stack names them
  using ListMemo = typename Traits::ListMemo;
  using ChunkMemo = typename Traits::ChunkMemo;

  ChunkedList() = default;
  explicit ChunkedList(std::vector<T> all) { assign(std::move(all)); }

  std::size_t size() const { return list_ ? list_->size : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t i) const {
    if (patches_) {
      for (const auto& [at, item] : patches_->at) {
        if (at == i) return item;
        if (at > i) break;
      }
    }
    return held(i);
  }
  const T& at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("ChunkedList::at");
    return (*this)[i];
  }
  // What the chunks hold at `i`, whatever is held beside them.
  const T& held(std::size_t i) const { return (*list_->chunks[i / kChunkSize])[i % kChunkSize]; }
  // The first position after `i`'s chunk.
  static std::size_t chunkEnd(std::size_t i) { return (i / kChunkSize + 1) * kChunkSize; }

  // Whether both are the very same list, not just an equal one.
  bool identical(const ChunkedList& other) const { return list_ == other.list_ && patches_ == other.patches_; }
  // Whether the items from `i` to the end of its chunk are the very items `other` holds there:
  // both hold that chunk itself, and hold the same items beside it from `i` on.
  bool sharesChunkAt(const ChunkedList& other, std::size_t i) const {
    const std::size_t c = i / kChunkSize;
    if (i >= size() || i >= other.size() || c >= other.list_->chunks.size() ||
        list_->chunks[c] != other.list_->chunks[c])
      return false;
    if (patches_ == other.patches_) return true;
    const std::size_t end = chunkEnd(i);
    auto differs = [&](const Patches* patches) {
      if (!patches) return false;
      for (const auto& [at, item] : patches->at)
        if (at >= i && at < end && !Traits::same((*this)[at], other[at])) return true;
      return false;
    };
    return !differs(patches_.get()) && !differs(other.patches_.get());
  }
  // How many items are held in the very chunks that hold them in `other`, and the same beside.
  std::size_t heldAlike(const ChunkedList& other) const {
    if (!list_ || !other.list_) return 0;
    std::size_t alike = 0;
    for (std::size_t c = 0; c < list_->chunks.size() && c < other.list_->chunks.size(); ++c)
      if (list_->chunks[c] == other.list_->chunks[c]) alike += list_->chunks[c]->size();
    // An item patched in either is held alike only where both hold the very same one.
    auto unlike = [](const ChunkedList& a, const ChunkedList& b, std::size_t i) {
      const std::size_t c = i / kChunkSize;
      return c < b.list_->chunks.size() && a.list_->chunks[c] == b.list_->chunks[c] && i < b.size() &&
             !Traits::same(a[i], b[i]);
    };
    if (patches_)
      for (const auto& [i, item] : patches_->at) alike -= unlike(*this, other, i) ? 1 : 0;
    if (other.patches_) {
      for (const auto& [i, item] : other.patches_->at)
        if (!isPatched(i)) alike -= unlike(other, *this, i) ? 1 : 0;
    }
    return alike;
  }

  // ---- Edits

  // A copy with each of `replaced` in the place of the item at its index: held beside the shared
  // chunks while they are few, else in copies of the chunks that hold them, made once each.
  ChunkedList with(Replaced replaced) const {
    std::vector<std::pair<std::size_t, T>> patches = patches_ ? patches_->at : std::vector<std::pair<std::size_t, T>>{};
    for (auto& [i, item] : replaced) {
      if (i >= size()) throw std::out_of_range("ChunkedList::with");
      auto it = std::lower_bound(patches.begin(), patches.end(), i,
                                 [](const auto& p, std::size_t j) { return p.first < j; });
      if (it != patches.end() && it->first == i)
        it->second = std::move(item);
      else
        patches.insert(it, {i, std::move(item)});
    }
    ChunkedList copy;
    copy.list_ = list_;
    copy.patches_ = std::make_shared<Patches>(Patches{std::move(patches), {}});
    if (copy.patches_->at.size() > kMostPatches) copy.fold();
    return copy;
  }
  // Item `i`, held for this list alone to change: in its chunk where neither is shared and
  // nothing stands beside the chunks; beside them while there is room for one more; else in its
  // chunk made this list's own, the items beside it put into theirs first.
  T& own(std::size_t i) {
    const std::size_t c = i / kChunkSize;
    if (!patches_ && list_.use_count() == 1 && list_->chunks[c].use_count() == 1) {
      list_->chunkMemos[c] = ChunkMemo{};
      list_->memo = ListMemo{};
      return list_->entry(i);
    }
    if (!patches_ || patches_->at.size() < kMostPatches || isPatched(i)) {
      if (!patches_)
        patches_ = std::make_shared<Patches>();
      else if (patches_.use_count() > 1)
        patches_ = std::make_shared<Patches>(Patches{patches_->at, {}});
      else
        patches_->memo = ListMemo{};
      auto& at = patches_->at;
      auto it = std::lower_bound(at.begin(), at.end(), i, [](const auto& p, std::size_t j) { return p.first < j; });
      if (it == at.end() || it->first != i) it = at.insert(it, {i, held(i)});
      return it->second;
    }
    fold();
    return ownChunk(c)[i % kChunkSize];
  }
  // Every chunk made this list's own, and what stands beside them put into them, so that each
  // item can be changed in place (ownedAt).
  void ownAll() {
    fold();
    ownList();
    for (std::size_t c = 0; c < list_->chunks.size(); ++c) ownChunk(c);
  }
  // Item `i` in place, after ownAll.
  T& ownedAt(std::size_t i) { return list_->entry(i); }
  void push_back(T item) {
    fold();
    List& list = ownList();
    if (list.size % kChunkSize == 0) {
      list.chunks.push_back(std::make_shared<Chunk>());
      list.chunkMemos.emplace_back();
    }
    Chunk& last = ownChunk(list.chunks.size() - 1);
    if (last.empty()) last.reserve(kChunkSize);
    last.push_back(std::move(item));
    ++list.size;
  }
  void assign(std::vector<T> all) {
    auto list = std::make_shared<List>();
    list->size = all.size();
    list->chunks.reserve((all.size() + kChunkSize - 1) / kChunkSize);
    for (std::size_t at = 0; at < all.size(); at += kChunkSize) {
      const auto from = all.begin() + static_cast<std::ptrdiff_t>(at);
      const auto to = all.begin() + static_cast<std::ptrdiff_t>(std::min(at + kChunkSize, all.size()));
      list->chunks.push_back(std::make_shared<Chunk>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
    list->chunkMemos.resize(list->chunks.size());
    list_ = std::move(list);
    patches_.reset();
  }
  void clear() {
    list_.reset();
    patches_.reset();
  }
  std::vector<T> toVector() const {
    std::vector<T> all;
    all.reserve(size());
    if (list_)
      for (const auto& chunk : list_->chunks) all.insert(all.end(), chunk->begin(), chunk->end());
    if (patches_)
      for (const auto& [at, item] : patches_->at) all[at] = item;
    return all;
  }

  // ---- What is kept of the items

  std::size_t chunkCount() const { return list_ ? list_->chunks.size() : 0; }
  const Chunk& chunk(std::size_t c) const { return *list_->chunks[c]; }
  // What is kept of chunk `c` as the chunks hold it.
  ChunkMemo& chunkMemo(std::size_t c) const { return list_->chunkMemos[c]; }
  // What is kept of the whole list: of the list as patched where items stand beside the chunks
  // (the chunks are shared with lists patched otherwise); none while it is empty.
  ListMemo* memo() const {
    if (patches_) return &patches_->memo;
    return list_ ? &list_->memo : nullptr;
  }
  // The items held beside the chunks, in the order of their indices.
  std::span<const std::pair<std::size_t, T>> patches() const {
    if (!patches_) return {};
    return patches_->at;
  }
  std::size_t patchCount() const { return patches_ ? patches_->at.size() : 0; }

 private:
  struct List {
    std::vector<std::shared_ptr<Chunk>> chunks;  // every chunk but the last holds kChunkSize
    std::size_t size = 0;
    mutable std::vector<ChunkMemo> chunkMemos;
    mutable ListMemo memo;
    T& entry(std::size_t i) { return (*chunks[i / kChunkSize])[i % kChunkSize]; }
  };
  struct Patches {
    std::vector<std::pair<std::size_t, T>> at;
    mutable ListMemo memo;
  };

  bool isPatched(std::size_t i) const {
    return patches_ && std::any_of(patches_->at.begin(), patches_->at.end(), [i](const auto& p) { return p.first == i; });
  }
  // The list, copied first when another shares it (its chunks stay shared).
  List& ownList() {
    if (!list_)
      list_ = std::make_shared<List>();
    else if (list_.use_count() > 1)
      list_ = std::make_shared<List>(*list_);
    list_->memo = ListMemo{};
    return *list_;
  }
  // Chunk `c` made this list's own, copied first when another list shares it.
  Chunk& ownChunk(std::size_t c) {
    List& list = ownList();
    std::shared_ptr<Chunk>& chunk = list.chunks[c];
    if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
    list.chunkMemos[c] = ChunkMemo{};
    return *chunk;
  }
  // Puts the items beside the chunks into the chunks, made this list's own.
  void fold() {
    if (!patches_) return;
    const std::shared_ptr<Patches> patches = std::move(patches_);
    if (patches.use_count() == 1) {
      for (auto& [i, item] : patches->at) ownChunk(i / kChunkSize)[i % kChunkSize] = std::move(item);
    } else {
      for (const auto& [i, item] : patches->at) ownChunk(i / kChunkSize)[i % kChunkSize] = item;
    }
  }

  std::shared_ptr<List> list_;  // none while there are no items
  std::shared_ptr<Patches> patches_;
};

// A stack's child views: two are the very same view where they share its node.
struct ChunkedViews {
  using ListMemo = NoChunkMemo;
  using ChunkMemo = NoChunkMemo;
  static bool same(const View& a, const View& b) { return &a.node() == &b.node(); }
};
using ViewChunks = ChunkedList<View, ChunkedViews>;

}  // namespace ui
