// A bounded cache keeps the most recently used values within its entries and bytes, keys counted.

#include <gtest/gtest.h>

#include <string>

#include "base/bounded_cache.h"

namespace base {
namespace {

TEST(BoundedCache, TheLeastRecentlyUsedGoFirstWithinEntriesAndBytes) {
  BoundedCache<int> cache({.entries = 3, .bytes = 100});
  cache.store("a", 1, 9);
  cache.store("b", 2, 9);
  cache.store("c", 3, 9);
  ASSERT_NE(cache.find("a"), nullptr);  // now the most recent: "b" is the oldest
  cache.store("d", 4, 9);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_EQ(*cache.find("a"), 1);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.bytes(), 30u);

  // Storing again under a key replaces the value and its bytes.
  cache.store("a", 10, 49);
  EXPECT_EQ(*cache.find("a"), 10);
  EXPECT_EQ(cache.bytes(), 70u);

  // Bytes over the limit make the oldest go, however few the entries; the key's bytes count.
  cache.store(std::string(41, 'k'), 5, 0);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.find("c"), nullptr);
  EXPECT_EQ(cache.find("d"), nullptr);
  EXPECT_EQ(cache.bytes(), 91u);

  // One entry larger than every limit is still kept, alone, until the next.
  EXPECT_EQ(cache.store("huge", 6, 1000), 6);
  EXPECT_EQ(cache.size(), 1u);
  cache.store("e", 7, 1);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 2u);
}

}  // namespace
}  // namespace base
