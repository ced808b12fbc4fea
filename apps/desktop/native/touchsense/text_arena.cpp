#include "apps/desktop/native/touchsense/text_arena.h"

#include <cstring>
#include <new>
#include <utility>

namespace touchsense {

struct QueuedText::Block {
  TextArena* arena;
  std::size_t room;  // bytes after the block's own header
  // Texts in the block not yet delivered, and one more while the adding side fills it.
  std::atomic<std::size_t> pending{1};
  Block* next = nullptr;  // in the arena's lists of blocks to reuse

  char* bytes() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

using Block = QueuedText::Block;

constexpr std::size_t kAlign = alignof(QueuedText);
static_assert(sizeof(Block) % kAlign == 0 && sizeof(QueuedText) % kAlign == 0);

constexpr std::size_t aligned(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

Block* newBlock(TextArena* arena, std::size_t room) {
  void* memory = ::operator new(sizeof(Block) + room, std::nothrow);
  if (memory == nullptr) return nullptr;
  return new (memory) Block{arena, room};
}

void freeBlock(Block* block) {
  block->~Block();
  ::operator delete(block);
}

void freeList(Block* block) {
  while (block != nullptr) freeBlock(std::exchange(block, block->next));
}

}  // namespace

void QueuedText::delivered() {
  Block* block = block_;
  if (block->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) block->arena->recycle(block);
}

TextArena::Owned TextArena::create() { return Owned(new (std::nothrow) TextArena()); }

TextArena::~TextArena() {
  freeList(spare_);
  freeList(returned_.load(std::memory_order_acquire));
}

QueuedText* TextArena::add(std::string_view text) {
  const std::size_t need = aligned(sizeof(QueuedText) + text.size());
  if (current_ == nullptr || current_->room - used_ < need) {
    leaveCurrent();
    current_ = takeBlock(need);
    if (current_ == nullptr) return nullptr;
  }
  char* at = current_->bytes() + used_;
  used_ += need;
  current_->pending.fetch_add(1, std::memory_order_relaxed);
  auto* queued = new (at) QueuedText(current_, text.size());
  if (!text.empty()) std::memcpy(queued + 1, text.data(), text.size());
  return queued;
}

Block* TextArena::takeBlock(std::size_t need) {
  Block* block = nullptr;
  if (need <= kBlockSize) {
    if (spare_ == nullptr) spare_ = returned_.exchange(nullptr, std::memory_order_acquire);
    if (spare_ != nullptr) {
      block = std::exchange(spare_, spare_->next);
      block->next = nullptr;
      block->pending.store(1, std::memory_order_relaxed);
    }
  }
  if (block == nullptr) {
    block = newBlock(this, need <= kBlockSize ? kBlockSize : need);
    if (block == nullptr) return nullptr;
    blocks_.fetch_add(1, std::memory_order_relaxed);
  }
  holds_.fetch_add(1, std::memory_order_relaxed);
  used_ = 0;
  return block;
}

void TextArena::leaveCurrent() {
  if (current_ == nullptr) return;
  Block* block = std::exchange(current_, nullptr);
  if (block->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) recycle(block);
}

void TextArena::recycle(Block* block) {
  if (block->room != kBlockSize || blocks_.load(std::memory_order_relaxed) > kKeptBlocks) {
    freeBlock(block);
    blocks_.fetch_sub(1, std::memory_order_relaxed);
  } else {
    block->next = returned_.load(std::memory_order_relaxed);
    while (!returned_.compare_exchange_weak(block->next, block, std::memory_order_release,
                                            std::memory_order_relaxed)) {
    }
  }
  // The block's hold on the arena goes last: the arena must still be there to take it back.
  release();
}

void TextArena::release() {
  if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void TextArena::close() {
  leaveCurrent();
  release();
}

}  // namespace touchsense
