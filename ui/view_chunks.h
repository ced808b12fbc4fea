#pragma once
// A long row of child views, held in chunks of sixteen, each shared on its own. A container
// made again around one changed child (a list whose row's state changed) copies that child's
// chunk and the chunk pointers, not a reference per child; and two containers that share a chunk
// are known to hold the same views there without looking at them one by one. Internal to the kit.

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
  using Chunk = std::vector<View>;

  ViewChunks() = default;
  explicit ViewChunks(std::vector<View> views) : size_(views.size()) {
    chunks_.reserve((views.size() + kChunkSize - 1) / kChunkSize);
    for (std::size_t at = 0; at < views.size(); at += kChunkSize) {
      const auto from = views.begin() + static_cast<std::ptrdiff_t>(at);
      const auto to = views.begin() + static_cast<std::ptrdiff_t>(std::min(at + kChunkSize, views.size()));
      chunks_.push_back(std::make_shared<const Chunk>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const View& operator[](std::size_t i) const { return (*chunks_[i / kChunkSize])[i % kChunkSize]; }
  const View& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("ViewChunks::at");
    return (*this)[i];
  }

  // Whether the views from `i` to the end of its chunk are the very views `other` holds there:
  // both hold that chunk itself.
  bool sharesChunkAt(const ViewChunks& other, std::size_t i) const {
    const std::size_t c = i / kChunkSize;
    return i < size_ && i < other.size_ && c < other.chunks_.size() && chunks_[c] == other.chunks_[c];
  }
  // The first position after `i`'s chunk.
  static std::size_t chunkEnd(std::size_t i) { return (i / kChunkSize + 1) * kChunkSize; }

  // The same views with each of `replaced` in the place of the view at its index: the chunks
  // that hold them are copied, once each, and the others are shared.
  ViewChunks with(std::vector<std::pair<std::size_t, View>> replaced) const {
    ViewChunks copy;
    copy.size_ = size_;
    copy.chunks_ = chunks_;
    for (auto& [i, view] : replaced) {
      if (i >= size_) throw std::out_of_range("ViewChunks::with");
      const std::size_t c = i / kChunkSize;
      std::shared_ptr<const Chunk>& chunk = copy.chunks_[c];
      if (chunk == chunks_[c]) {
        auto own = std::make_shared<Chunk>(*chunk);
        (*own)[i % kChunkSize] = std::move(view);
        chunk = std::move(own);
      } else {
        // A copy made above for an earlier view of this chunk, itself not const.
        const_cast<Chunk&>(*chunk)[i % kChunkSize] = std::move(view);
      }
    }
    return copy;
  }

  std::vector<View> toVector() const {
    std::vector<View> all;
    all.reserve(size_);
    for (const auto& chunk : chunks_) all.insert(all.end(), chunk->begin(), chunk->end());
    return all;
  }

 private:
  std::vector<std::shared_ptr<const Chunk>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace ui
