#pragma once
// Texts on their way to JavaScript, packed one after another into blocks that are kept and
// reused once every text in them has been delivered: reporting a touch change makes no
// allocation per text, only one per block when the host's loop falls behind.
//
// One thread adds texts (the capture's); any thread may mark a text delivered. The arena
// outlives its owner until the last of its texts is delivered, as calls already queued on a
// released thread-safe function are still delivered.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace touchsense {

class TextArena;

// One text in an arena: its bytes stay put until `delivered`, after which the text is gone.
class QueuedText {
 public:
  struct Block;  // the arena's, holding this text
  std::string_view text() const { return {reinterpret_cast<const char*>(this + 1), size_}; }
  // The text has reached JavaScript (or never will): its room may be reused.
  void delivered();

 private:
  friend class TextArena;
  QueuedText(Block* block, std::size_t size) : block_(block), size_(size) {}
  Block* block_;
  std::size_t size_;
};

class TextArena {
 public:
  // The room of one ordinary block; a longer text gets a block of its own, freed after it.
  static constexpr std::size_t kBlockSize = 32 * 1024;
  // Emptied blocks beyond this many are given back to the system: a burst that outran the
  // host's loop leaves no lasting weight.
  static constexpr std::size_t kKeptBlocks = 32;

  // Closes the arena: it is freed once the texts still queued are delivered.
  struct Close {
    void operator()(TextArena* arena) const { arena->close(); }
  };
  using Owned = std::unique_ptr<TextArena, Close>;
  // None when memory is short.
  static Owned create();

  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // A copy of the text in the arena, until it is delivered; none when memory is short.
  QueuedText* add(std::string_view text);

  // The blocks the arena holds, in use or kept for reuse.
  std::size_t blocks() const { return blocks_.load(std::memory_order_relaxed); }

 private:
  friend class QueuedText;
  TextArena() = default;
  ~TextArena();
  void close();
  // The block's last text was delivered and the adding side has moved on from it.
  void recycle(QueuedText::Block* block);
  // One hold on the arena less; the last frees it.
  void release();
  QueuedText::Block* takeBlock(std::size_t room);
  void leaveCurrent();

  // The owner's hold and one per block that still has texts to deliver (the current block
  // counts until the adding side leaves it).
  std::atomic<std::size_t> holds_{1};
  std::atomic<std::size_t> blocks_{0};
  // Blocks emptied by the delivering side, waiting to be taken back by the adding side.
  std::atomic<QueuedText::Block*> returned_{nullptr};
  // The adding side's own: the block being filled, how much of it is used, and spare blocks.
  QueuedText::Block* current_ = nullptr;
  std::size_t used_ = 0;
  QueuedText::Block* spare_ = nullptr;
};

}  // namespace touchsense
