#include "apps/desktop/native/touchsense/text_arena.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace touchsense {
namespace {

std::string textNumber(std::size_t i) {
  return R"({"phase":"change","n":)" + std::to_string(i) + std::string(i % 90, 'x') + "}";
}

// Texts held back while many more are added (over several blocks, with one longer than a block)
// keep their bytes, whatever order they are delivered in; the emptied blocks are reused.
TEST(TextArenaTest, HeldTextsKeepTheirBytesAcrossBlocksAndTheRoomIsReused) {
  auto arena = TextArena::create();
  ASSERT_TRUE(arena);
  std::vector<std::string> expected;
  std::vector<QueuedText*> queued;
  for (std::size_t i = 0; i < 2000; ++i) {
    expected.push_back(i == 700 ? std::string(TextArena::kBlockSize + 10, 'L') : textNumber(i));
    queued.push_back(arena->add(expected.back()));
    ASSERT_NE(queued.back(), nullptr);
  }
  const auto filled = arena->blocks();
  EXPECT_GT(filled, 3u);
  // Every other text first, then the rest backwards.
  for (std::size_t i = 0; i < queued.size(); i += 2) {
    EXPECT_EQ(queued[i]->text(), expected[i]) << i;
    queued[i]->delivered();
  }
  for (std::size_t i = queued.size() - 1; i < queued.size(); i -= 2) {
    EXPECT_EQ(queued[i]->text(), expected[i]) << i;
    queued[i]->delivered();
  }
  // The long text's own block is gone; the others (with one more at most, as the next burst
  // starts in a block already part used) serve each later burst of the same size.
  for (std::size_t round = 0; round < 3; ++round) {
    queued.clear();
    for (std::size_t i = 0; i < 1999; ++i) queued.push_back(arena->add(textNumber(i)));
    for (std::size_t i = 0; i < queued.size(); ++i) {
      ASSERT_EQ(queued[i]->text(), textNumber(i));
      queued[i]->delivered();
    }
    EXPECT_LE(arena->blocks(), filled);
  }
}

TEST(TextArenaTest, TextsDeliveredOneByOneCycleThroughTwoBlocks) {
  auto arena = TextArena::create();
  for (std::size_t i = 0; i < 100000; ++i) {
    QueuedText* text = arena->add(textNumber(i));
    ASSERT_EQ(text->text(), textNumber(i));
    text->delivered();
  }
  EXPECT_LE(arena->blocks(), 2u);
}

TEST(TextArenaTest, ABurstThatOutranDeliveryLeavesAtMostTheKeptBlocks) {
  auto arena = TextArena::create();
  std::vector<QueuedText*> queued;
  const std::string text(1000, 'b');
  while (arena->blocks() < TextArena::kKeptBlocks * 3) queued.push_back(arena->add(text));
  for (auto* q : queued) q->delivered();
  EXPECT_LE(arena->blocks(), TextArena::kKeptBlocks + 1);  // the one being filled besides
}

// The owner goes while texts are still queued: they stay readable, and the last one delivered
// frees the arena (the sanitizers see a read after the free, or a leak).
TEST(TextArenaTest, ClosingWithTextsQueuedFreesTheArenaAfterTheLastDelivery) {
  std::vector<QueuedText*> queued;
  {
    auto arena = TextArena::create();
    for (std::size_t i = 0; i < 600; ++i) queued.push_back(arena->add(textNumber(i)));
  }
  for (std::size_t i = 0; i < queued.size(); ++i) {
    ASSERT_EQ(queued[i]->text(), textNumber(i));
    queued[i]->delivered();
  }
}

TEST(TextArenaTest, AnEmptyTextIsHeldLikeAnyOther) {
  auto arena = TextArena::create();
  QueuedText* empty = arena->add("");
  QueuedText* next = arena->add("{}");
  EXPECT_EQ(empty->text(), "");
  EXPECT_EQ(next->text(), "{}");
  empty->delivered();
  next->delivered();
}

// Texts delivered on another thread while more are added, as a host's loop on its own thread
// would: every text arrives whole although its block may be reused right after.
TEST(TextArenaTest, DeliveryOnAnotherThreadNeverSeesATextOverwritten) {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<QueuedText*> queue;
  bool done = false;
  std::size_t wrong = 0;
  std::thread consumer([&] {
    std::size_t next = 0;
    for (;;) {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return done || !queue.empty(); });
      if (queue.empty()) return;
      QueuedText* text = queue.front();
      queue.pop_front();
      lock.unlock();
      if (text->text() != textNumber(next++)) ++wrong;
      text->delivered();
    }
  });
  {
    auto arena = TextArena::create();
    for (std::size_t i = 0; i < 50000; ++i) {
      QueuedText* text = arena->add(textNumber(i));
      std::lock_guard lock(mutex);
      queue.push_back(text);
      ready.notify_one();
    }
  }
  {
    std::lock_guard lock(mutex);
    done = true;
    ready.notify_one();
  }
  consumer.join();
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace touchsense
