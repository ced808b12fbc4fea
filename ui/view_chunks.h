#pragma once
// A long row of child views, held in chunks of sixteen, each shared on its own. A container
// made again around a few changed children (a list whose row's state changed) holds those few
// beside the chunks it shares with the one it was made from (patches), copying neither a chunk
// nor the chunk pointers; and two containers that share a chunk are known to hold the same views
// there without looking at them one by one. Internal to the kit.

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

class ViewChunks {
 public:
  // As many as the placed children keep in a chunk, so a change touches one chunk of each.
  static constexpr std::size_t kChunkSize = 16;
  // The most views held beside the chunks before the chunks they fall in are copied: each read
  // of a view looks through them.
  static constexpr std::size_t kMostPatches = 8;
  using Chunk = std::vector<View>;
  using ReplacedViews = std::vector<std::pair<std::size_t, View>>;

  ViewChunks() = default;
  explicit ViewChunks(std::vector<View> views) : size_(views.size()) {
    auto chunks = std::make_shared<Chunks>();
    chunks->reserve((views.size() + kChunkSize - 1) / kChunkSize);
    for (std::size_t at = 0; at < views.size(); at += kChunkSize) {
      const auto from = views.begin() + static_cast<std::ptrdiff_t>(at);
      const auto to = views.begin() + static_cast<std::ptrdiff_t>(std::min(at + kChunkSize, views.size()));
      chunks->push_back(std::make_shared<const Chunk>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
    chunks_ = std::move(chunks);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const View& operator[](std::size_t i) const {
    if (patches_) {
      for (const auto& [at, view] : *patches_) {
        if (at == i) return view;
        if (at > i) break;
      }
    }
    return (*(*chunks_)[i / kChunkSize])[i % kChunkSize];
  }
  const View& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("ViewChunks::at");
    return (*this)[i];
  }

  // Whether the views from `i` to the end of its chunk are the very views `other` holds there:
  // both hold that chunk itself, and hold the same views beside it from `i` on.
  bool sharesChunkAt(const ViewChunks& other, std::size_t i) const {
    const std::size_t c = i / kChunkSize;
    if (i >= size_ || i >= other.size_ || c >= other.chunks_->size() || (*chunks_)[c] != (*other.chunks_)[c])
      return false;
    if (patches_ == other.patches_) return true;
    const std::size_t end = chunkEnd(i);
    auto differs = [&](const Patches* patches) {
      if (!patches) return false;
      for (const auto& [at, view] : *patches)
        if (at >= i && at < end && &(*this)[at].node() != &other[at].node()) return true;
      return false;
    };
    return !differs(patches_.get()) && !differs(other.patches_.get());
  }
  // The first position after `i`'s chunk.
  static std::size_t chunkEnd(std::size_t i) { return (i / kChunkSize + 1) * kChunkSize; }

  // The same views with each of `replaced` in the place of the view at its index: held beside
  // the shared chunks while they are few, else in copies of the chunks that hold them, made once
  // each, the others shared.
  ViewChunks with(ReplacedViews replaced) const {
    Patches patches = patches_ ? *patches_ : Patches{};
    for (auto& [i, view] : replaced) {
      if (i >= size_) throw std::out_of_range("ViewChunks::with");
      auto it = std::lower_bound(patches.begin(), patches.end(), i,
                                 [](const auto& p, std::size_t j) { return p.first < j; });
      if (it != patches.end() && it->first == i) {
        it->second = std::move(view);
      } else {
        patches.insert(it, {i, std::move(view)});
      }
    }
    ViewChunks copy;
    copy.size_ = size_;
    if (patches.size() <= kMostPatches) {
      copy.chunks_ = chunks_;
      copy.patches_ = std::make_shared<const Patches>(std::move(patches));
      return copy;
    }
    auto chunks = std::make_shared<Chunks>(*chunks_);
    for (std::size_t p = 0; p < patches.size();) {
      const std::size_t c = patches[p].first / kChunkSize;
      auto own = std::make_shared<Chunk>(*(*chunks)[c]);
      for (; p < patches.size() && patches[p].first / kChunkSize == c; ++p)
        (*own)[patches[p].first % kChunkSize] = std::move(patches[p].second);
      (*chunks)[c] = std::move(own);
    }
    copy.chunks_ = std::move(chunks);
    return copy;
  }

  std::vector<View> toVector() const {
    std::vector<View> all;
    all.reserve(size_);
    if (chunks_)
      for (const auto& chunk : *chunks_) all.insert(all.end(), chunk->begin(), chunk->end());
    if (patches_)
      for (const auto& [at, view] : *patches_) all[at] = view;
    return all;
  }

 private:
  using Chunks = std::vector<std::shared_ptr<const Chunk>>;
  // Views held in place of those the chunks hold at their indices, in the order of the indices.
  using Patches = std::vector<std::pair<std::size_t, View>>;
  std::shared_ptr<const Chunks> chunks_;  // none while there are no views
  std::shared_ptr<const Patches> patches_;
  std::size_t size_ = 0;
};

}  // namespace ui
